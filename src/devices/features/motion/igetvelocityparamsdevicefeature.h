#pragma once

#include "devices/features/motion/ivelocityparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by a product that has the velocity parameters.
class IGetVelocityParamsDeviceFeature {
public:
    virtual ~IGetVelocityParamsDeviceFeature() = default;

    // The product's feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IVelocityParamsDeviceFeature* GetVelocityParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
