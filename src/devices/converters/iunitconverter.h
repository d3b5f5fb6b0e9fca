#pragma once

#include <cstdint>
#include <memory>

#include "devices/converters/unit.h"

namespace Corvelin::MotionControl::Devices::Converters {

// Converts one measure between the controller's 64-bit device units and a
// physical unit. Converters are immutable: a feature whose scale changes
// builds a new one. Conversions to device units round to the nearest count,
// halves away from zero, and saturate at the ends of the signed 64-bit
// range; a NaN gives 0.
class IUnitConverter {
public:
    virtual ~IUnitConverter() = default;

    virtual double ConvertToPhysicalUnits(const std::int64_t& deviceValue) const = 0;
    virtual std::int64_t ConvertToDeviceUnits(const double& physicalValue) const = 0;
    // The physical unit this converter produces and accepts.
    virtual std::shared_ptr<const Unit> GetUnit() const = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Converters
