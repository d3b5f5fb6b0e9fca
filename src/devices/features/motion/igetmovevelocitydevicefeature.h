/*
 * Hands out the feature that starts a continuous move; a null result means the device offers none
 * to be called.
 */
#pragma once

#include "devices/features/motion/imovevelocitydevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetMoveVelocityDeviceFeature {
public:
    virtual ~IGetMoveVelocityDeviceFeature() = default;

    // The product's feature, or null.
    virtual IMoveVelocityDeviceFeature* GetMoveVelocityDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
