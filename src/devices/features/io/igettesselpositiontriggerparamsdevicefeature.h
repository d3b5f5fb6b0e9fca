#pragma once

#include "devices/features/io/itesselpositiontriggerparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetTesselPositionTriggerParamsDeviceFeature {
public:
    virtual ~IGetTesselPositionTriggerParamsDeviceFeature() = default;

    // The product's position-trigger feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual ITesselPositionTriggerParamsDeviceFeature* GetTesselPositionTriggerParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
