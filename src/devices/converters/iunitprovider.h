#pragma once

#include <memory>
#include <string>

#include "utilities/resultcode.h"
#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/converters/unit.h"

namespace Corvelin::MotionControl::Devices {

// The registry of the physical units a device knows. Converter features ask
// it for the unit of a measure before they build a converter.
class IUnitProvider {
public:
    virtual ~IUnitProvider() = default;

    // Adds a unit. 5 (Fail) when a unit of the same name (exact,
    // case-sensitive) and measure is already registered; the unit number
    // plays no part in that test.
    virtual ResultCode RegisterUnit(const std::string& name,
                                    Converters::ConversionMeasure measure,
                                    Converters::ConverterUnit unit) = 0;

    // The first registered unit with this unit number and measure (note the
    // order: unit first). 5 (Fail) when there is none; `out` is then left
    // as it was.
    virtual ResultCode GetUnit(Converters::ConverterUnit unit,
                               Converters::ConversionMeasure measure,
                               std::shared_ptr<Converters::Unit>& out) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
