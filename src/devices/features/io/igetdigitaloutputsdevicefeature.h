#pragma once

#include "devices/features/io/idigitaloutputsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetDigitalOutputsDeviceFeature {
public:
    virtual ~IGetDigitalOutputsDeviceFeature() = default;

    // The product's digital outputs feature, or null.
    // Not owned: it lives as long as the device. Any thread; never blocks.
    virtual IDigitalOutputsDeviceFeature* GetDigitalOutputsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
