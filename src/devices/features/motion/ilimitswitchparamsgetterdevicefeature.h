#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads a channel's limit-switch parameters.
class ILimitSwitchParamsGetterDeviceFeature {
public:
    virtual ~ILimitSwitchParamsGetterDeviceFeature() = default;

    // With a record and no wait, the cached record (22 while none was
    // received); otherwise asks the controller and waits up to `wait`.
    virtual ResultCode GetLimitSwitchParams(ZORV_LimitSwitchParams* params, std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetLimitSwitchParamsGetterDeviceFeature = IGetFeature<ILimitSwitchParamsGetterDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
