/*
 * Lets code that holds a device reach its absolute move through one virtual getter, whose null
 * result must be handled.
 */
#pragma once

#include "devices/features/motion/imoveabsolutedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetMoveAbsoluteDeviceFeature {
public:
    virtual ~IGetMoveAbsoluteDeviceFeature() = default;

    // The product's feature, or null.
    virtual IMoveAbsoluteDeviceFeature* GetMoveAbsoluteDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
