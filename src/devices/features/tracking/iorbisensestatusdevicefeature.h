#pragma once

#include <chrono>
#include <cstdint>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The tracking status as the device's status store keeps it.
//
// Called on application threads; blocks up to the wait. The out-pointer is
// the caller's and is written only during the call.
class IOrbisenseStatusDeviceFeature {
public:
    virtual ~IOrbisenseStatusDeviceFeature() = default;

    // 19 before the device has bound the feature. Unless `status` is given
    // with a wait of 0, asks the controller and waits up to `wait` for a
    // status (4 when none comes); a null `status` then returns 0, else the
    // store's copy (22 while none arrived, 10 without a store).
    virtual ResultCode GetOrbisenseStatus(ZORV_PZ_OrbisenseStatus* status, std::chrono::milliseconds wait) = 0;
};

using IGetOrbisenseStatusDeviceFeature = IGetFeature<IOrbisenseStatusDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
