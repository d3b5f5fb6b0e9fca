#pragma once

#include "devices/features/io/itesseliotriggerparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetTesselIoTriggerParamsDeviceFeature {
public:
    virtual ~IGetTesselIoTriggerParamsDeviceFeature() = default;

    // The product's I/O trigger feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual ITesselIoTriggerParamsDeviceFeature* GetTesselIoTriggerParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
