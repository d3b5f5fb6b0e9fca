#pragma once

#include <chrono>

#include "zorv_qv_native_io.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// How the front-panel knob moves one bay channel.
//
// Called on application threads; Get may block up to its wait, Set only
// while the command writes. Pointers are used during the call only.
class ILcdMoveParamsDeviceFeature {
public:
    virtual ~ILcdMoveParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received; 19 before the device binds the command); otherwise asks the
    // controller and waits up to `wait` (4 when it passes).
    virtual ResultCode GetLcdMoveParams(ZORV_LcdMoveParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record unchanged and caches it; the controller's answer is
    // not awaited. 19 before the device binds the command, or the send's
    // failure (the cache then keeps its record).
    virtual ResultCode SetLcdMoveParams(const ZORV_LcdMoveParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetLcdMoveParamsDeviceFeature = IGetFeature<ILcdMoveParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
