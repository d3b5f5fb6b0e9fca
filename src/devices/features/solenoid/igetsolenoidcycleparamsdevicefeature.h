#pragma once

#include "devices/features/solenoid/isolenoidcycleparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetSolenoidCycleParamsDeviceFeature {
public:
    virtual ~IGetSolenoidCycleParamsDeviceFeature() = default;

    // The product's feature, or null when it has none.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual ISolenoidCycleParamsDeviceFeature* GetSolenoidCycleParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
