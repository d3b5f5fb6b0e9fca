#pragma once

#include "devices/features/solenoid/isolenoidstatusbitsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetSolenoidStatusBitsDeviceFeature {
public:
    virtual ~IGetSolenoidStatusBitsDeviceFeature() = default;

    // The product's feature, or null when it has none.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual ISolenoidStatusBitsDeviceFeature* GetSolenoidStatusBitsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
