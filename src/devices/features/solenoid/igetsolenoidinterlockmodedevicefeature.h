#pragma once

#include "devices/features/solenoid/isolenoidinterlockmodedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetSolenoidInterlockModeDeviceFeature {
public:
    virtual ~IGetSolenoidInterlockModeDeviceFeature() = default;

    // The product's feature, or null when it has none.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual ISolenoidInterlockModeDeviceFeature* GetSolenoidInterlockModeDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
