#pragma once

#include "devices/features/solenoid/isolenoidstatedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetSolenoidStateDeviceFeature {
public:
    virtual ~IGetSolenoidStateDeviceFeature() = default;

    // The product's feature, or null when it has none.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual ISolenoidStateDeviceFeature* GetSolenoidStateDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
