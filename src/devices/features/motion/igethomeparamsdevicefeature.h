#pragma once

#include "devices/features/motion/ihomeparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by the products that have homing parameters; the export frame's lookup
// casts a device to it.
class IGetHomeParamsDeviceFeature {
public:
    virtual ~IGetHomeParamsDeviceFeature() = default;

    // The product's feature, or null. Not owned: it lives as long as the
    // device. Any thread; never blocks.
    virtual IHomeParamsDeviceFeature* GetHomeParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
