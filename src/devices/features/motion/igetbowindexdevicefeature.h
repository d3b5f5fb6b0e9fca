#pragma once

#include "devices/features/motion/ibowindexdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetBowIndexDeviceFeature {
public:
    virtual ~IGetBowIndexDeviceFeature() = default;

    // The product's feature, or null; owned by the product's feature group.
    virtual IBowIndexDeviceFeature* GetBowIndexDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
