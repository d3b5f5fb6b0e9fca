#pragma once

#include "devices/features/io/itesselmmilockdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Published by the products that have a lockable compact-housing panel; the export frame's lookup
// casts a device to it.
class IGetTesselMmiLockDeviceFeature {
public:
    virtual ~IGetTesselMmiLockDeviceFeature() = default;

    // The product's feature, or null. Not owned: it lives as long as the
    // device. Any thread; never blocks.
    virtual ITesselMmiLockDeviceFeature* GetTesselMmiLockDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
