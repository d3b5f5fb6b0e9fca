#pragma once

#include <chrono>

#include "zorv_qv_native_piezo.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The 32 status bits of a piezo channel, read on their own.
//
// Called on application threads; blocks up to the wait. The out-pointer is
// the caller's and is written only during the call.
class IPiezoStatusBitsDeviceFeature {
public:
    virtual ~IPiezoStatusBitsDeviceFeature() = default;

    // 19 before the device has bound the feature's command. With a pointer
    // and no wait, the cached bits (22 before any answer); otherwise asks the
    // controller and waits up to `wait` (4 when it passes), then copies the
    // cache when a pointer was given.
    virtual ResultCode GetPiezoStatusBits(ZORV_PZ_StatusBit* bits, std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetPiezoStatusBitsDeviceFeature = IGetFeature<IPiezoStatusBitsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
