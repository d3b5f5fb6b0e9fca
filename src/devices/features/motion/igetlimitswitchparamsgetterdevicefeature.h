#pragma once

#include "devices/features/motion/ilimitswitchparamsgetterdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by a product that has the limit-switch reader.
class IGetLimitSwitchParamsGetterDeviceFeature {
public:
    virtual ~IGetLimitSwitchParamsGetterDeviceFeature() = default;

    // The product's feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual ILimitSwitchParamsGetterDeviceFeature* GetLimitSwitchParamsGetterDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
