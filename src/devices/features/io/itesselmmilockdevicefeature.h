#pragma once

#include <chrono>

#include "zorv_qv_native_io.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Whether the controls of a compact controller's panel are locked.
//
// Called on application threads; Get may block up to its wait. Pointers are
// used during the call only.
class ITesselMmiLockDeviceFeature {
public:
    virtual ~ITesselMmiLockDeviceFeature() = default;

    // With a state and no wait, the cached state (22 while none was
    // received); otherwise asks the controller and waits up to `wait`.
    // 19 before the device binds the command.
    virtual ResultCode GetTesselMmiLockState(ZORV_TesselMmiLockState* state, std::chrono::milliseconds wait) = 0;
    // Sends the state unchanged (any value) and caches it without awaiting an
    // answer; 19 before binding, or the send's failure.
    virtual ResultCode SetTesselMmiLockState(const ZORV_TesselMmiLockState& state) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetTesselMmiLockDeviceFeature = IGetFeature<ITesselMmiLockDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
