#pragma once

#include "devices/features/solenoid/isolenoidstatusdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetSolenoidStatusDeviceFeature {
public:
    virtual ~IGetSolenoidStatusDeviceFeature() = default;

    // The product's feature, or null when it has none.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual ISolenoidStatusDeviceFeature* GetSolenoidStatusDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
