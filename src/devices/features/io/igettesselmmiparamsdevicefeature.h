#pragma once

#include "devices/features/io/itesselmmiparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetTesselMmiParamsDeviceFeature {
public:
    virtual ~IGetTesselMmiParamsDeviceFeature() = default;

    // The product's panel feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual ITesselMmiParamsDeviceFeature* GetTesselMmiParamsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
