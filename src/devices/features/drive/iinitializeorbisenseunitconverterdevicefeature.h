#pragma once

#include <cstdint>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Sets up the beam-tracking controller's converters when the device
// connects: called by its connected-product auto-set on the thread that
// opens the device. Does not block on the device.
class IInitializeOrbisenseUnitConverterDeviceFeature {
public:
    virtual ~IInitializeOrbisenseUnitConverterDeviceFeature() = default;

    // Installs phase (`frequency` counts per 360 degrees), circle frequency,
    // circle size and percentage converters. 10 when the device lacks one of
    // their units, with nothing changed.
    virtual ResultCode Initialize(std::uint16_t frequency) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
