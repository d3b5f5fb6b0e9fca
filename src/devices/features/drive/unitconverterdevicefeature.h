#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "utilities/resultcode.h"
#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/converters/iunitconverter.h"
#include "devices/converters/iunitconverterconsumer.h"
#include "devices/converters/iunitprovider.h"
#include "devices/converters/unit.h"
#include "devices/features/drive/iunitconverterdevicefeature.h"
#include "devices/features/drive/iunitconverterproviderdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// What every unit-converter feature (motor, piezo, tracking) shares: the map
// from measure to converter, the consumers told of replacements, and the
// conversions through the map. The derived features only decide which
// converters to build and when.
//
// Threads: conversions run on application threads while a connected product
// or a new range replaces converters on another thread (the stream's reader
// thread for range updates). One mutex guards the map and the consumer list
// and is held only to look up, copy or swap; a conversion copies its
// converter under it and converts outside it, a replacement swaps all its
// entries at once (a reader sees all old or all new converters), and
// consumers are called afterwards with the mutex released.
class UnitConverterDeviceFeature : public IUnitConverterProviderDeviceFeature, public IUnitConverterDeviceFeature {
public:
    UnitConverterDeviceFeature(const UnitConverterDeviceFeature&) = delete;
    UnitConverterDeviceFeature& operator=(const UnitConverterDeviceFeature&) = delete;
    ~UnitConverterDeviceFeature() override;

    ResultCode GetUnitConverter(Converters::ConversionMeasure measure,
                                std::shared_ptr<Converters::IUnitConverter>& converter) override;
    void RegisterUpdateUnitConversion(std::shared_ptr<Converters::IUnitConverterConsumer> consumer) override;

    ResultCode ConvertToDeviceUnits(Converters::ConversionMeasure measure, Converters::ConverterUnit unit,
                                    double physicalValue, std::int64_t& deviceValue) override;
    ResultCode ConvertToPhysicalUnits(Converters::ConversionMeasure measure, std::int64_t deviceValue,
                                      double& physicalValue, Converters::ConverterUnit& unit) override;
    // The unit of the installed converter; 5 when there is none.
    ResultCode GetPreferredPhysicalUnit(Converters::ConversionMeasure measure,
                                        Converters::ConverterUnit& unit) override;

protected:
    using Entry = std::pair<Converters::ConversionMeasure, std::shared_ptr<Converters::IUnitConverter>>;

    // `units` is shared with the device; it must not be null.
    explicit UnitConverterDeviceFeature(std::shared_ptr<IUnitProvider> units);

    // The device's unit of `measure` in `unit`; the provider's code (5) when
    // it has none, `out` then left as it was.
    ResultCode FindUnit(Converters::ConverterUnit unit, Converters::ConversionMeasure measure,
                        std::shared_ptr<Converters::Unit>& out) const;
    // Puts every entry in place of the earlier converter of its measure, all
    // at once, then tells the consumers. Other measures are kept.
    void Replace(const std::vector<Entry>& entries);
    // Drops the converter of `measure`, if any; consumers are not told.
    void Remove(Converters::ConversionMeasure measure);

private:
    std::shared_ptr<Converters::IUnitConverter> Find(Converters::ConversionMeasure measure) const;

    const std::shared_ptr<IUnitProvider> units_;
    mutable std::mutex mutex_;
    std::map<Converters::ConversionMeasure, std::shared_ptr<Converters::IUnitConverter>> converters_;  // mutex_
    std::vector<std::shared_ptr<Converters::IUnitConverterConsumer>> consumers_;                       // mutex_
};

}  // namespace Corvelin::MotionControl::Devices::Features
