#pragma once

#include <cstdint>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Sets up a piezo channel's converters when the device connects: called by
// the piezo products' connected-product auto-set on the thread that opens
// the device. Does not block on the device.
class IInitializePiezoUnitConverterDeviceFeature {
public:
    virtual ~IInitializePiezoUnitConverterDeviceFeature() = default;

    // Output voltage and travel ranges, in tenths of a volt and of a
    // micrometre (full scale 32767 counts). 12 when `maxVoltage` is 0, with
    // nothing changed; a travel of 0 removes the distance converter.
    virtual ResultCode InitializeMaximumRanges(std::uint16_t maxVoltage, std::uint16_t maxTravel) = 0;
    // The strain-gauge reader's scales: `counts` device units are `physical`
    // volts, micrometres, newtons or percent. 12 when `physical` is 0 or not
    // finite; otherwise 5 when the device lacks the unit.
    virtual ResultCode InitializeRescaledVoltage(std::int64_t counts, double physical) = 0;
    virtual ResultCode InitializeRescaledDistance(std::int64_t counts, double physical) = 0;
    virtual ResultCode InitializeForce(std::int64_t counts, double physical) = 0;
    virtual ResultCode InitializeNormalizedStrainGauge(std::int64_t counts, double physical) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
