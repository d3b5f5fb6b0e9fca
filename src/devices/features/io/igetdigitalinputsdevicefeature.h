#pragma once

#include "devices/features/io/idigitalinputsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetDigitalInputsDeviceFeature {
public:
    virtual ~IGetDigitalInputsDeviceFeature() = default;

    // The product's digital inputs feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IDigitalInputsDeviceFeature* GetDigitalInputsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
