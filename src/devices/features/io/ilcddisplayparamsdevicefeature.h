#pragma once

#include <chrono>

#include "zorv_qv_native_io.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The front-panel knob sensitivity and the display brightness, timeout and
// dim level of a benchtop brushless controller.
//
// Called on application threads; Get may block up to its wait, Set only
// while the command writes. Pointers are used during the call only.
class ILcdDisplayParamsDeviceFeature {
public:
    virtual ~ILcdDisplayParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received; 19 before the device binds the command); otherwise asks the
    // controller and waits up to `wait` (4 when it passes).
    virtual ResultCode GetLcdDisplayParams(ZORV_LcdDisplayParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record unchanged and caches it; the controller's answer is
    // not awaited. 19 before the device binds the command, or the send's
    // failure (the cache then keeps its record).
    virtual ResultCode SetLcdDisplayParams(const ZORV_LcdDisplayParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetLcdDisplayParamsDeviceFeature = IGetFeature<ILcdDisplayParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
