#pragma once

#include "devices/features/solenoid/isolenoidoperatingmodedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetSolenoidOperatingModeDeviceFeature {
public:
    virtual ~IGetSolenoidOperatingModeDeviceFeature() = default;

    // The product's feature, or null when it has none.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual ISolenoidOperatingModeDeviceFeature* GetSolenoidOperatingModeDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
