#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Called on application threads, never the stream's reader (it waits for
// what that thread receives); blocks up to the wait. The out-pointer is the
// caller's and is written only during the call.
class IUniversalStatusBitsDeviceFeature {
public:
    virtual ~IUniversalStatusBitsDeviceFeature() = default;

    // Asks the controller for the channel's 32 status bits and waits up to
    // `wait` for them, then copies the latest bits. With a wait of 0 the
    // cached bits are copied without asking; a null `bits` only asks. 19
    // before the command is bound, the request's own failure (4 on timeout),
    // 22 before any answer has arrived.
    virtual ResultCode GetUniversalStatusBits(ZORV_UniversalStatusBit* bits, std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetUniversalStatusBitsDeviceFeature = IGetFeature<IUniversalStatusBitsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
