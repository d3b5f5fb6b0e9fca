#pragma once

#include <chrono>
#include <cstdint>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The tracking status bits read on their own.
//
// Called on application threads; blocks up to the wait. The out-pointer is
// the caller's and is written only during the call.
class IOrbisenseStatusBitsParamsDeviceFeature {
public:
    virtual ~IOrbisenseStatusBitsParamsDeviceFeature() = default;

    // As the parameter features' Get: 19 before the device has bound the
    // feature, 4 when the answer does not come in time, 22 when nothing is
    // cached.
    virtual ResultCode GetOrbisenseStatusBitsParams(ZORV_PZ_OrbisenseStatusBitsParams* params,
                                                    std::chrono::milliseconds wait) = 0;
};

using IGetOrbisenseStatusBitsParamsDeviceFeature = IGetFeature<IOrbisenseStatusBitsParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
