#pragma once

#include <chrono>

#include "zorv_qv_native_drive.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The status of a solenoid controller.
// Called on application threads (never the stream's reader, whose replies a
// read waits for); blocks up to the wait. The pointer is the caller's and is
// written only during the call.
class ISolenoidStatusDeviceFeature {
public:
    virtual ~ISolenoidStatusDeviceFeature() = default;

    // With a record and no wait, the stored status; otherwise asks the
    // controller for a status update and waits up to `wait` (4 when it runs
    // out) before copying it; a null record only asks. 19 before the device
    // binds the feature's command, 22 before any status arrived or without a
    // store.
    virtual ResultCode GetSolenoidStatus(ZORV_SolenoidStatus* status, std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetSolenoidStatusDeviceFeature = IGetFeature<ISolenoidStatusDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
