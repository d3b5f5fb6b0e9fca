#pragma once

#include "devices/features/motion/ijogparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by a product that has the jog parameters.
class IGetJogParamsDeviceFeature {
public:
    virtual ~IGetJogParamsDeviceFeature() = default;

    // The product's feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IJogParamsDeviceFeature* GetJogParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
