/*
 * Hands out the feature that moves by a given or a stored distance; the pointer needs a null check
 * before use.
 */
#pragma once

#include "devices/features/motion/imoverelativedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetMoveRelativeDeviceFeature {
public:
    virtual ~IGetMoveRelativeDeviceFeature() = default;

    // The product's feature, or null.
    virtual IMoveRelativeDeviceFeature* GetMoveRelativeDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
