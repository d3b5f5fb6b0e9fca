#pragma once

#include "devices/features/io/iencodercounterdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by the products that have an encoder counter; the export frame's lookup
// casts a device to it.
class IGetEncoderCounterDeviceFeature {
public:
    virtual ~IGetEncoderCounterDeviceFeature() = default;

    // The product's feature, or null. Not owned: it lives as long as the
    // device. Any thread; never blocks.
    virtual IEncoderCounterDeviceFeature* GetEncoderCounterDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
