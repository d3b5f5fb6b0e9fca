#pragma once

#include "devices/features/io/ijoystickparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by the products that have a joystick; the export frame's lookup
// casts a device to it.
class IGetJoystickParamsDeviceFeature {
public:
    virtual ~IGetJoystickParamsDeviceFeature() = default;

    // The product's feature, or null. Not owned: it lives as long as the
    // device. Any thread; never blocks.
    virtual IJoystickParamsDeviceFeature* GetJoystickParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
