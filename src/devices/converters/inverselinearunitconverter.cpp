/*
 * Both directions divide the same stored factor by the value, so the two formulas mirror each
 * other and only the device side is rounded.
 */
#include "devices/converters/inverselinearunitconverter.h"

#include <utility>

#include "devices/converters/roundtodeviceunits.h"

namespace Corvelin::MotionControl::Devices::Converters {

InverseLinearUnitConverter::InverseLinearUnitConverter(std::shared_ptr<const Unit> unit, double factor)
    : unit_(std::move(unit)), factor_(factor) {}

double InverseLinearUnitConverter::ConvertToPhysicalUnits(const std::int64_t& deviceValue) const {
    if (deviceValue == 0) {
        return 0.0;
    }
    return factor_ / static_cast<double>(deviceValue);
}

std::int64_t InverseLinearUnitConverter::ConvertToDeviceUnits(const double& physicalValue) const {
    if (physicalValue == 0.0) {
        return 0;
    }
    // With a factor of 1000, 3.0 gives 333.33 and is stored as 333, which reads back as about
    // 3.003.
    return RoundToDeviceUnits(factor_ / physicalValue);
}

}  // namespace Corvelin::MotionControl::Devices::Converters
