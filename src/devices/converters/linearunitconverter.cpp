#include "devices/converters/linearunitconverter.h"

#include <utility>

#include "devices/converters/roundtodeviceunits.h"

namespace Corvelin::MotionControl::Devices::Converters {

LinearUnitConverter::LinearUnitConverter(std::shared_ptr<const Unit> unit, double factor)
    : unit_(std::move(unit)), factor_(factor) {}

double LinearUnitConverter::ConvertToPhysicalUnits(const std::int64_t& deviceValue) const {
    // Dividing by a zero factor would hand an infinity or NaN to the caller.
    if (factor_ == 0.0) {
        return 0.0;
    }
    return static_cast<double>(deviceValue) / factor_;
}

std::int64_t LinearUnitConverter::ConvertToDeviceUnits(const double& physicalValue) const {
    return RoundToDeviceUnits(physicalValue * factor_);
}

}  // namespace Corvelin::MotionControl::Devices::Converters
