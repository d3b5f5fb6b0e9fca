#pragma once

#include "devices/features/io/iadcinputsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by the products that have ADC inputs; the export frame's lookup
// casts a device to it.
class IGetAdcInputsDeviceFeature {
public:
    virtual ~IGetAdcInputsDeviceFeature() = default;

    // The product's feature, or null. Not owned: it lives as long as the
    // device. Any thread; never blocks.
    virtual IAdcInputsDeviceFeature* GetAdcInputsDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
