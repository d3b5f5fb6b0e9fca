#pragma once

#include <string>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"

namespace Corvelin::MotionControl::Devices::Converters {

// One physical unit: its display name (UTF-8), the measure it applies to and
// its unit number. Never changed after construction, so one object is shared
// freely between the unit provider and every converter that uses it.
class Unit {
public:
    Unit(std::string name, ConversionMeasure conversionMeasure, ConverterUnit converterUnit);
    virtual ~Unit() = default;

    Unit(const Unit&) = default;
    Unit& operator=(const Unit&) = default;

    std::string GetName() const { return name_; }
    ConversionMeasure GetConversionMeasure() const { return conversionMeasure_; }
    ConverterUnit GetConverterUnit() const { return converterUnit_; }

private:
    std::string name_;
    ConversionMeasure conversionMeasure_;
    ConverterUnit converterUnit_;
};

}  // namespace Corvelin::MotionControl::Devices::Converters
