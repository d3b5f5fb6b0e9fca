#pragma once

#include "devices/features/motion/imoverelativeparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by a product that has the relative move parameters.
class IGetMoveRelativeParamsDeviceFeature {
public:
    virtual ~IGetMoveRelativeParamsDeviceFeature() = default;

    // The product's feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IMoveRelativeParamsDeviceFeature* GetMoveRelativeParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
