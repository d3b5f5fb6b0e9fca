#pragma once

#include "devices/features/motion/ijogparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by the products that have jog parameters; the export frame's lookup
// casts a device to it.
class IGetJogParamsDeviceFeature {
public:
    virtual ~IGetJogParamsDeviceFeature() = default;

    // The product's feature, or null. Not owned: it lives as long as the
    // device. Any thread; never blocks.
    virtual IJogParamsDeviceFeature* GetJogParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
