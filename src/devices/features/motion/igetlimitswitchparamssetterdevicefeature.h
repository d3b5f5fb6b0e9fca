#pragma once

#include "devices/features/motion/ilimitswitchparamssetterdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by a product that has the limit-switch writer.
class IGetLimitSwitchParamsSetterDeviceFeature {
public:
    virtual ~IGetLimitSwitchParamsSetterDeviceFeature() = default;

    // The product's feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual ILimitSwitchParamsSetterDeviceFeature* GetLimitSwitchParamsSetterDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
