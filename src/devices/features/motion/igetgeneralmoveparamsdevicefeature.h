#pragma once

#include "devices/features/motion/igeneralmoveparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by the products that have general move parameters (backlash); the export frame's lookup
// casts a device to it.
class IGetGeneralMoveParamsDeviceFeature {
public:
    virtual ~IGetGeneralMoveParamsDeviceFeature() = default;

    // The product's feature, or null. Not owned: it lives as long as the
    // device. Any thread; never blocks.
    virtual IGeneralMoveParamsDeviceFeature* GetGeneralMoveParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
