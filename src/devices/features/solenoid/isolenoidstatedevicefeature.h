#pragma once

#include <chrono>

#include "zorv_qv_native_drive.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The on/off state of a solenoid output.
// Called on application threads (never the stream's reader, whose replies a
// read waits for); a read blocks up to its wait. The pointer is the
// caller's and is written only during the call.
class ISolenoidStateDeviceFeature {
public:
    virtual ~ISolenoidStateDeviceFeature() = default;

    // With a state and no wait, the cached value (22 while none was received
    // or set); otherwise asks the controller and waits up to `wait` (4 when
    // it runs out); a null state only asks. 19 before the device binds the
    // feature's command, or the request's own failure.
    virtual ResultCode GetSolenoidState(ZORV_SolenoidState* state, std::chrono::milliseconds wait) = 0;
    // Writes the state to the controller as given, without waiting, and
    // caches it. 19 before the command is bound, or the send's failure
    // (nothing cached).
    virtual ResultCode SetSolenoidState(const ZORV_SolenoidState& state) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetSolenoidStateDeviceFeature = IGetFeature<ISolenoidStateDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
