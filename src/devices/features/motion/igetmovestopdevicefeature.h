#pragma once

#include "devices/features/motion/imovestopdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetMoveStopDeviceFeature {
public:
    virtual ~IGetMoveStopDeviceFeature() = default;

    // The product's feature, or null.
    virtual IMoveStopDeviceFeature* GetMoveStopDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
