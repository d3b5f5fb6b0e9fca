#pragma once

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Writes a channel's limit-switch parameters, where the product allows it.
class ILimitSwitchParamsSetterDeviceFeature {
public:
    virtual ~ILimitSwitchParamsSetterDeviceFeature() = default;

    // 12 when the software-limit word is 0; otherwise sends and caches.
    virtual ResultCode SetLimitSwitchParams(const ZORV_LimitSwitchParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetLimitSwitchParamsSetterDeviceFeature = IGetFeature<ILimitSwitchParamsSetterDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
