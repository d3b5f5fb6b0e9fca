#pragma once

#include <cstdint>
#include <memory>

#include "utilities/resultcode.h"
#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/converters/iunitprovider.h"
#include "devices/features/drive/iinitializepiezounitconverterdevicefeature.h"
#include "devices/features/drive/iupdatepiezounitconvertermaxtravel.h"
#include "devices/features/drive/iupdatepiezounitconvertermaxvoltage.h"
#include "devices/features/drive/unitconverterdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// A piezo channel's conversions: position in micrometres (1) and output
// voltage in volts (4), rebuilt from the ranges the controller reports, and
// on the strain-gauge controller force (11), strain gauge (12), rescaled
// voltage (13) and rescaled distance (14) from fixed scales. Unlike the
// motor converter it names the preferred unit of each of these measures
// before any converter exists.
class PiezoUnitConverterDeviceFeature : public UnitConverterDeviceFeature,
                                        public IInitializePiezoUnitConverterDeviceFeature,
                                        public IUpdatePiezoUnitConverterMaxVoltage,
                                        public IUpdatePiezoUnitConverterMaxTravel {
public:
    // `units` is the device's unit provider, shared; not null.
    explicit PiezoUnitConverterDeviceFeature(std::shared_ptr<IUnitProvider> units);
    ~PiezoUnitConverterDeviceFeature() override = default;

    // The table's unit of `measure` as the unit provider knows it; 5 for a
    // measure this converter does not serve.
    ResultCode GetPreferredPhysicalUnit(Converters::ConversionMeasure measure,
                                        Converters::ConverterUnit& unit) override;

    ResultCode InitializeMaximumRanges(std::uint16_t maxVoltage, std::uint16_t maxTravel) override;
    ResultCode InitializeRescaledVoltage(std::int64_t counts, double physical) override;
    ResultCode InitializeRescaledDistance(std::int64_t counts, double physical) override;
    ResultCode InitializeForce(std::int64_t counts, double physical) override;
    ResultCode InitializeNormalizedStrainGauge(std::int64_t counts, double physical) override;
    ResultCode UpdateMaxTravel(std::uint16_t maxTravel) override;
    ResultCode UpdateMaxVoltage(std::uint16_t maxVoltage) override;

    static constexpr std::uint16_t FullScaleCounts = 0x7FFF;
    // Reported maxima are in tenths of the physical unit.
    static constexpr std::uint16_t RangeDivisor = 10;

private:
    ResultCode InstallScale(Converters::ConversionMeasure measure, Converters::ConverterUnit unit,
                            std::int64_t counts, double physical);
};

}  // namespace Corvelin::MotionControl::Devices::Features
