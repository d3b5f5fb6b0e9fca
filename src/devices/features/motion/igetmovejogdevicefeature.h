#pragma once

#include "devices/features/motion/imovejogdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetMoveJogDeviceFeature {
public:
    virtual ~IGetMoveJogDeviceFeature() = default;

    // The product's feature, or null.
    virtual IMoveJogDeviceFeature* GetMoveJogDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
