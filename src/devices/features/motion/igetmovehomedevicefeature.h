#pragma once

#include "devices/features/motion/imovehomedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetMoveHomeDeviceFeature {
public:
    virtual ~IGetMoveHomeDeviceFeature() = default;

    // The product's feature, or null.
    virtual IMoveHomeDeviceFeature* GetMoveHomeDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
