#pragma once

#include <chrono>

#include "zorv_qv_native_io.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Arms or cancels a channel's position trigger and reports whether it is
// armed.
//
// Called on application threads; Get may block up to its wait. Pointers are
// used during the call only.
class IIoPositionTriggerEnableStateDeviceFeature {
public:
    virtual ~IIoPositionTriggerEnableStateDeviceFeature() = default;

    // With a state and no wait, the cached state (22 while none was
    // received); otherwise asks the controller and waits up to `wait`.
    // 19 before the device binds the command.
    virtual ResultCode GetIoPositionTriggerEnableState(ZORV_IoPositionTriggerEnableState* state,
                                                       std::chrono::milliseconds wait) = 0;
    // Sends the state and caches it at once; the verification wait is not
    // used (nothing is read back).
    virtual ResultCode SetIoPositionTriggerEnableState(ZORV_IoPositionTriggerEnableState state,
                                                       std::chrono::milliseconds verificationMaxWait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetIoPositionTriggerEnableStateDeviceFeature = IGetFeature<IIoPositionTriggerEnableStateDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
