/*
 * Stores a unit's three values; the name arrives by value and is moved, which saves a second copy.
 */
#include "devices/converters/unit.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Converters {

Unit::Unit(std::string name, ConversionMeasure conversionMeasure, ConverterUnit converterUnit)
    : name_(std::move(name)), conversionMeasure_(conversionMeasure), converterUnit_(converterUnit) {}

}  // namespace Corvelin::MotionControl::Devices::Converters
