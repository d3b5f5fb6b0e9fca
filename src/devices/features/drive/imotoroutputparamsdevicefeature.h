#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The current and energy limits of a motor channel's output stage.
// Application threads; Get may block up to its wait.
class IMotorOutputParamsDeviceFeature {
public:
    virtual ~IMotorOutputParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait`
    // (19 before the device binds the command, 4 without a reply in time).
    virtual ResultCode GetMotorOutputParams(ZORV_MotorOutputParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record as it is (motor bias and reserved bytes included)
    // and caches it; the send's failure leaves the cache as it was.
    virtual ResultCode SetMotorOutputParams(const ZORV_MotorOutputParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetMotorOutputParamsDeviceFeature = IGetFeature<IMotorOutputParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
