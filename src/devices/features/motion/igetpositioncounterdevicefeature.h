#pragma once

#include "devices/features/motion/ipositioncounterdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetPositionCounterDeviceFeature {
public:
    virtual ~IGetPositionCounterDeviceFeature() = default;

    // The product's position counter feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IPositionCounterDeviceFeature* GetPositionCounterDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
