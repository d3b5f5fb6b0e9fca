/*
 * Builds the linear converters of a piezo channel, one per measure, and hands them to the
 * inherited table through Replace and Remove. Distance and voltage factors come from a reported
 * maximum spread over the full count range, and the other four from a pair of counts and physical
 * span that goes through InstallScale. Each factor is in counts per physical unit. The unit is
 * looked up before the table is touched, so a failed lookup leaves that measure's earlier
 * converter in place.
 */
#include "devices/features/drive/piezounitconverterdevicefeature.h"

#include <cmath>
#include <utility>

#include "devices/converters/linearunitconverter.h"

namespace Corvelin::MotionControl::Devices::Features {

using Converters::ConversionMeasure;
using Converters::ConverterUnit;
using Converters::LinearUnitConverter;

namespace {

// Works out to 32767 * 10 = 327670. Dividing it by a maximum given in tenths yields counts per
// whole unit, so the updates need no separate step to scale the tenths away.
constexpr double FullScaleTenths =
    static_cast<double>(PiezoUnitConverterDeviceFeature::FullScaleCounts) *
    PiezoUnitConverterDeviceFeature::RangeDivisor;

// The physical unit of each measure the converter serves.
bool UnitOf(ConversionMeasure measure, ConverterUnit& unit) {
    // A plain measure and its rescaled twin share a unit but remain separate measures, so each can
    // carry its own factor.
    switch (measure) {
    case ConversionMeasure::Distance:
    case ConversionMeasure::RescaledDistance:
        unit = ConverterUnit::Micrometres;
        return true;
    case ConversionMeasure::Voltage:
    case ConversionMeasure::RescaledVoltage:
        unit = ConverterUnit::Volts;
        return true;
    case ConversionMeasure::Force:
        unit = ConverterUnit::Newtons;
        return true;
    case ConversionMeasure::NormalizedStrainGauge:
        unit = ConverterUnit::Percentage;
        return true;
    // `unit` is left unwritten here, so the caller must test the result before using it.
    default:
        return false;
    }
}

}  // namespace

PiezoUnitConverterDeviceFeature::PiezoUnitConverterDeviceFeature(std::shared_ptr<IUnitProvider> units)
    : UnitConverterDeviceFeature(std::move(units)) {}

ResultCode PiezoUnitConverterDeviceFeature::GetPreferredPhysicalUnit(ConversionMeasure measure, ConverterUnit& unit) {
    // The lookup works on a local, so `unit` keeps the caller's value on both failure paths.
    ConverterUnit served{};
    if (!UnitOf(measure, served)) {
        return ResultCode::Fail;
    }
    std::shared_ptr<Converters::Unit> found;
    if (const ResultCode result = FindUnit(served, measure, found); result != ResultCode::Success) {
        return result;
    }
    unit = found->GetConverterUnit();
    return ResultCode::Success;
}

// With maxTravel 200 (20.0 micrometres) the factor is 327670 / 200 = 1638.35 counts per
// micrometre, which puts 20 micrometres at 32767 counts.
ResultCode PiezoUnitConverterDeviceFeature::UpdateMaxTravel(std::uint16_t maxTravel) {
    // Zero counts as a valid report that there is no travel to convert: the old distance converter
    // goes, and the call succeeds. It also keeps zero out of the division below.
    if (maxTravel == 0) {
        Remove(ConversionMeasure::Distance);
        return ResultCode::Success;
    }
    std::shared_ptr<Converters::Unit> unit;
    if (FindUnit(ConverterUnit::Micrometres, ConversionMeasure::Distance, unit) != ResultCode::Success) {
        return ResultCode::InternalError;
    }
    Replace({{ConversionMeasure::Distance, std::make_shared<LinearUnitConverter>(unit, FullScaleTenths / maxTravel)}});
    return ResultCode::Success;
}

// Unlike travel, a zero maximum is refused and the present voltage converter stays. A maximum of
// 750 (75.0 volts) gives 327670 / 750, about 436.9 counts per volt.
ResultCode PiezoUnitConverterDeviceFeature::UpdateMaxVoltage(std::uint16_t maxVoltage) {
    if (maxVoltage == 0) {
        return ResultCode::InvalidArgument;
    }
    std::shared_ptr<Converters::Unit> unit;
    if (const ResultCode found = FindUnit(ConverterUnit::Volts, ConversionMeasure::Voltage, unit);
        found != ResultCode::Success) {
        return found;
    }
    Replace({{ConversionMeasure::Voltage, std::make_shared<LinearUnitConverter>(unit, FullScaleTenths / maxVoltage)}});
    return ResultCode::Success;
}

ResultCode PiezoUnitConverterDeviceFeature::InitializeMaximumRanges(std::uint16_t maxVoltage,
                                                                   std::uint16_t maxTravel) {
    // Tested ahead of the travel update so that a zero voltage changes neither converter.
    if (maxVoltage == 0) {
        return ResultCode::InvalidArgument;
    }
    // A travel the device cannot convert leaves the voltage to be set up all
    // the same.
    IgnoreResult(UpdateMaxTravel(maxTravel), "the voltage range decides the result");
    return UpdateMaxVoltage(maxVoltage);
}

ResultCode PiezoUnitConverterDeviceFeature::InstallScale(ConversionMeasure measure, ConverterUnit unit,
                                                         std::int64_t counts, double physical) {
    // A zero or unbounded span has no scale to convert by.
    if (physical == 0.0 || !std::isfinite(physical)) {
        return ResultCode::InvalidArgument;
    }
    std::shared_ptr<Converters::Unit> found;
    if (const ResultCode result = FindUnit(unit, measure, found); result != ResultCode::Success) {
        return result;
    }
    // A span of 32767 counts over 100 percent gives 327.67 counts per percent. The cast makes this
    // a floating-point division, and a negative span passes its sign on to the factor.
    Replace({{measure, std::make_shared<LinearUnitConverter>(found, static_cast<double>(counts) / physical)}});
    return ResultCode::Success;
}

ResultCode PiezoUnitConverterDeviceFeature::InitializeRescaledVoltage(std::int64_t counts, double physical) {
    return InstallScale(ConversionMeasure::RescaledVoltage, ConverterUnit::Volts, counts, physical);
}

ResultCode PiezoUnitConverterDeviceFeature::InitializeRescaledDistance(std::int64_t counts, double physical) {
    return InstallScale(ConversionMeasure::RescaledDistance, ConverterUnit::Micrometres, counts, physical);
}

ResultCode PiezoUnitConverterDeviceFeature::InitializeForce(std::int64_t counts, double physical) {
    return InstallScale(ConversionMeasure::Force, ConverterUnit::Newtons, counts, physical);
}

ResultCode PiezoUnitConverterDeviceFeature::InitializeNormalizedStrainGauge(std::int64_t counts, double physical) {
    return InstallScale(ConversionMeasure::NormalizedStrainGauge, ConverterUnit::Percentage, counts, physical);
}

}  // namespace Corvelin::MotionControl::Devices::Features
