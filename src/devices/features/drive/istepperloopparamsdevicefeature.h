#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The position loop of a stepper channel with an encoder. Application
// threads; Get may block up to its wait.
class IStepperLoopParamsDeviceFeature {
public:
    virtual ~IStepperLoopParamsDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait`
    // (19 before the device binds the command, 4 without a reply in time).
    virtual ResultCode GetStepperLoopParams(ZORV_StepperLoopParams* params, std::chrono::milliseconds wait) = 0;
    // Writes the record as it is and caches it; the send's failure leaves
    // the cache as it was.
    virtual ResultCode SetStepperLoopParams(const ZORV_StepperLoopParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetStepperLoopParamsDeviceFeature = IGetFeature<IStepperLoopParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
