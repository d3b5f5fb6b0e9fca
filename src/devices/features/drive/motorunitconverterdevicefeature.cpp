/*
 * Builds a motor channel's converters from one physical unit and three scale factors. Initialize
 * checks the factors, looks up a unit for each measure through the base class and only then
 * installs the whole set, so an early return leaves the converters in force untouched. With a
 * distance factor of 2000, 1.5 mm becomes 3000 counts.
 */
#include "devices/features/drive/motorunitconverterdevicefeature.h"

#include <utility>

#include "devices/converters/linearunitconverter.h"

namespace Corvelin::MotionControl::Devices::Features {

using Converters::ConversionMeasure;
using Converters::LinearUnitConverter;

MotorUnitConverterDeviceFeature::MotorUnitConverterDeviceFeature(std::shared_ptr<IUnitProvider> units)
    : UnitConverterDeviceFeature(std::move(units)) {}

ResultCode MotorUnitConverterDeviceFeature::Initialize(Converters::ConverterUnit unit, double distanceFactor,
                                                       double velocityFactor, double accelerationFactor) {
    // Only an exact zero, of either sign, is refused; a negative factor passes this test.
    for (const double factor : {distanceFactor, velocityFactor, accelerationFactor}) {
        if (factor == 0.0) {
            return ResultCode::InvalidArgument;
        }
    }
    std::shared_ptr<Converters::Unit> distance;
    std::shared_ptr<Converters::Unit> velocity;
    std::shared_ptr<Converters::Unit> acceleration;
    // Each pair holds the address of a local above, so the lookup fills that local although the
    // pair itself is copied. The first miss ends the loop with the lookup's own code.
    for (auto [measure, out] : {std::pair{ConversionMeasure::Distance, &distance},
                                std::pair{ConversionMeasure::Velocity, &velocity},
                                std::pair{ConversionMeasure::Acceleration, &acceleration}}) {
        if (const ResultCode found = FindUnit(unit, measure, *out); found != ResultCode::Success) {
            return found;
        }
    }
    // Deceleration shares the acceleration converter.
    auto accelerationConverter = std::make_shared<LinearUnitConverter>(acceleration, accelerationFactor);
    // One call carries all four entries, so a new distance scale is not installed apart from the
    // velocity and acceleration scales that belong with it.
    Replace({{ConversionMeasure::Distance, std::make_shared<LinearUnitConverter>(distance, distanceFactor)},
             {ConversionMeasure::Velocity, std::make_shared<LinearUnitConverter>(velocity, velocityFactor)},
             {ConversionMeasure::Acceleration, accelerationConverter},
             {ConversionMeasure::Deceleration, accelerationConverter}});
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
