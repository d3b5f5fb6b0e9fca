#pragma once

#include <chrono>

#include "zorv_qv_native_drive.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The switching cycle of a solenoid output: on time, off time and cycle count.
// Called on application threads (never the stream's reader, whose replies a
// read waits for); a read blocks up to its wait. The pointer is the
// caller's and is written only during the call.
class ISolenoidCycleParamsDeviceFeature {
public:
    virtual ~ISolenoidCycleParamsDeviceFeature() = default;

    // With a params and no wait, the cached value (22 while none was received
    // or set); otherwise asks the controller and waits up to `wait` (4 when
    // it runs out); a null params only asks. 19 before the device binds the
    // feature's command, or the request's own failure.
    virtual ResultCode GetSolenoidCycleParams(ZORV_SolenoidCycleParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the params to the controller as given, without waiting, and
    // caches it. 19 before the command is bound, or the send's failure
    // (nothing cached).
    virtual ResultCode SetSolenoidCycleParams(const ZORV_SolenoidCycleParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetSolenoidCycleParamsDeviceFeature = IGetFeature<ISolenoidCycleParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
