#pragma once

#include <chrono>

#include "zorv_qv_native_drive.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Whether a solenoid controller's interlock is enabled.
// Called on application threads (never the stream's reader, whose replies a
// read waits for); a read blocks up to its wait. The pointer is the
// caller's and is written only during the call.
class ISolenoidInterlockModeDeviceFeature {
public:
    virtual ~ISolenoidInterlockModeDeviceFeature() = default;

    // With a mode and no wait, the cached value (22 while none was received
    // or set); otherwise asks the controller and waits up to `wait` (4 when
    // it runs out); a null mode only asks. 19 before the device binds the
    // feature's command, or the request's own failure.
    virtual ResultCode GetSolenoidInterlockMode(ZORV_SolenoidInterlockMode* mode, std::chrono::milliseconds wait) = 0;
    // Writes the mode to the controller as given, without waiting, and
    // caches it. 19 before the command is bound, or the send's failure
    // (nothing cached).
    virtual ResultCode SetSolenoidInterlockMode(const ZORV_SolenoidInterlockMode& mode) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetSolenoidInterlockModeDeviceFeature = IGetFeature<ISolenoidInterlockModeDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
