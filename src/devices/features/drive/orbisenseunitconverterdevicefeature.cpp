/*
 * Builds the converters of the beam-tracking controller on top of the shared converter store of
 * the base class. Initialize installs all four when the device connects; UpdateFrequency later
 * renews the phase converter alone, the only one whose scale comes from the reported frequency
 * value.
 */
#include "devices/features/drive/orbisenseunitconverterdevicefeature.h"

#include <tuple>
#include <utility>

#include "devices/converters/inverselinearunitconverter.h"
#include "devices/converters/linearunitconverter.h"
#include "devices/converters/orbisensephaseunitconverter.h"

namespace Corvelin::MotionControl::Devices::Features {

using Converters::ConversionMeasure;
using Converters::ConverterUnit;

OrbisenseUnitConverterDeviceFeature::OrbisenseUnitConverterDeviceFeature(std::shared_ptr<IUnitProvider> units)
    : UnitConverterDeviceFeature(std::move(units)) {}

ResultCode OrbisenseUnitConverterDeviceFeature::Initialize(std::uint16_t frequency) {
    std::shared_ptr<Converters::Unit> phase;
    std::shared_ptr<Converters::Unit> hertz;
    std::shared_ptr<Converters::Unit> size;
    std::shared_ptr<Converters::Unit> percent;
    // All four units are looked up before anything is installed. Whatever code a failed lookup
    // gives, the caller gets InternalError.
    for (auto [unit, measure, out] :
         {std::tuple{ConverterUnit::Degrees, ConversionMeasure::Phase, &phase},
          std::tuple{ConverterUnit::Hertz, ConversionMeasure::Frequency, &hertz},
          std::tuple{ConverterUnit::Orbisense, ConversionMeasure::TrackingSignal, &size},
          std::tuple{ConverterUnit::Percentage, ConversionMeasure::NormalizedStrainGauge, &percent}}) {
        if (FindUnit(unit, measure, *out) != ResultCode::Success) {
            return ResultCode::InternalError;
        }
    }
    // `frequency` scales the phase only: at 1000 counts per 360 degrees, 90 degrees is 250 counts.
    // The other three use fixed constants, so they stay valid when the frequency changes.
    Replace({{ConversionMeasure::Phase, std::make_shared<Converters::OrbisensePhaseUnitConverter>(phase, frequency)},
             {ConversionMeasure::Frequency,
              std::make_shared<Converters::InverseLinearUnitConverter>(hertz, FrequencyNumerator)},
             {ConversionMeasure::TrackingSignal,
              std::make_shared<Converters::LinearUnitConverter>(size, FullScaleCounts / UnitsAtFullScale)},
             {ConversionMeasure::NormalizedStrainGauge,
              std::make_shared<Converters::LinearUnitConverter>(percent, PercentageFactor)}});
    return ResultCode::Success;
}

// Unlike Initialize, this passes on the lookup's own code. Zero is not refused here.
ResultCode OrbisenseUnitConverterDeviceFeature::UpdateFrequency(std::uint16_t frequency) {
    std::shared_ptr<Converters::Unit> phase;
    if (const ResultCode found = FindUnit(ConverterUnit::Degrees, ConversionMeasure::Phase, phase);
        found != ResultCode::Success) {
        return found;
    }
    // Consumers are called on this thread, usually the stream's reader inside the caller's cache
    // lock, so a slow consumer holds up both. Phase converters handed out earlier keep the old
    // scale.
    Replace({{ConversionMeasure::Phase, std::make_shared<Converters::OrbisensePhaseUnitConverter>(phase, frequency)}});
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
