#pragma once

#include <chrono>

#include "zorv_qv_native_piezo.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The loop mode of a piezo channel: open or closed loop, each also
// smoothed, out of the modes the product allows.
//
// Called on application threads; both operations may block for up to their
// wait. Both give 19 before the device has bound the feature's command. The
// out-pointer is the caller's and is written only during the call.
class IPositionControlModeDeviceFeature {
public:
    virtual ~IPositionControlModeDeviceFeature() = default;

    // With a mode pointer and no wait, the cached mode (22 while none was
    // received or set); otherwise asks the controller and waits up to `wait`
    // (4 when it passes), then copies the cache when a pointer was given.
    virtual ResultCode GetPositionControlMode(ZORV_PZ_PositionControlMode* mode, std::chrono::milliseconds wait) = 0;
    // Sends the mode and caches it; 3 (DeviceNotSupported) for a mode the
    // product does not allow, with nothing sent. Unless `verificationWait`
    // is 0 it then reads the mode back within that wait: 21
    // (VerificationFailure) when no mode comes back, 5 (Fail) when the
    // controller reports another mode (which is then cached).
    virtual ResultCode SetPositionControlMode(ZORV_PZ_PositionControlMode mode,
                                              std::chrono::milliseconds verificationWait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetPositionControlModeDeviceFeature = IGetFeature<IPositionControlModeDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
