#pragma once

#include "devices/features/motion/imoveabsoluteparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by a product that has the absolute move parameters.
class IGetMoveAbsoluteParamsDeviceFeature {
public:
    virtual ~IGetMoveAbsoluteParamsDeviceFeature() = default;

    // The product's feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IMoveAbsoluteParamsDeviceFeature* GetMoveAbsoluteParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
