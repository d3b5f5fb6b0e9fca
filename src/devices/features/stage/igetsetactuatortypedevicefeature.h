#pragma once

#include "devices/features/stage/isetactuatortypedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetSetActuatorTypeDeviceFeature {
public:
    virtual ~IGetSetActuatorTypeDeviceFeature() = default;

    // The product's feature, or null. Not owned; it lives as long as the
    // product.
    virtual ISetActuatorTypeDeviceFeature* GetSetActuatorTypeDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
