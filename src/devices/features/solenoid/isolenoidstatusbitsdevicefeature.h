#pragma once

#include <chrono>

#include "zorv_qv_native_drive.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The 32 status bits of a solenoid controller, on their own request.
// Called on application threads, never the stream's reader (it waits for
// what that thread receives); blocks up to the wait. The out-pointer is the
// caller's and is written only during the call.
class ISolenoidStatusBitsDeviceFeature {
public:
    virtual ~ISolenoidStatusBitsDeviceFeature() = default;

    // Asks the controller for the bits and waits up to `wait` for them, then
    // copies the latest bits. With a wait of 0 the cached bits are copied
    // without asking; a null `bits` only asks. 19 before the command is
    // bound, the request's own failure (4 on timeout), 22 before any answer.
    virtual ResultCode GetSolenoidStatusBits(ZORV_SolenoidStatusBit* bits, std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetSolenoidStatusBitsDeviceFeature = IGetFeature<ISolenoidStatusBitsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
