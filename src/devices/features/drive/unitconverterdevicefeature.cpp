/*
 * Holds one converter per measure and uses it to turn values between device and physical units.
 * Each lookup copies the shared pointer out under the lock and converts after releasing it, so a
 * converter in use stays alive even if Replace or Remove takes it out of the map meanwhile.
 * Replace puts in a group of converters in one step and then tells the registered consumers; the
 * same mutex guards the map and the consumer list.
 */
#include "devices/features/drive/unitconverterdevicefeature.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Features {

UnitConverterDeviceFeature::UnitConverterDeviceFeature(std::shared_ptr<IUnitProvider> units)
    : units_(std::move(units)) {}

UnitConverterDeviceFeature::~UnitConverterDeviceFeature() = default;

std::shared_ptr<Converters::IUnitConverter> UnitConverterDeviceFeature::Find(
    Converters::ConversionMeasure measure) const {
    const std::lock_guard lock(mutex_);
    const auto found = converters_.find(measure);
    return found != converters_.end() ? found->second : nullptr;
}

// On Fail the caller's `converter` keeps its former value, since the lookup goes into a local
// first.
ResultCode UnitConverterDeviceFeature::GetUnitConverter(Converters::ConversionMeasure measure,
                                                        std::shared_ptr<Converters::IUnitConverter>& converter) {
    std::shared_ptr<Converters::IUnitConverter> found = Find(measure);
    if (!found) {
        return ResultCode::Fail;
    }
    converter = std::move(found);
    return ResultCode::Success;
}

// A null consumer is ignored. Duplicates are not filtered, so a consumer registered twice is told
// twice for each Replace, and registering does not itself trigger a call.
void UnitConverterDeviceFeature::RegisterUpdateUnitConversion(
    std::shared_ptr<Converters::IUnitConverterConsumer> consumer) {
    if (!consumer) {
        return;
    }
    const std::lock_guard lock(mutex_);
    consumers_.push_back(std::move(consumer));
}

ResultCode UnitConverterDeviceFeature::ConvertToDeviceUnits(Converters::ConversionMeasure measure,
                                                            Converters::ConverterUnit unit, double physicalValue,
                                                            std::int64_t& deviceValue) {
    const std::shared_ptr<Converters::IUnitConverter> converter = Find(measure);
    if (!converter) {
        return ResultCode::Fail;
    }
    // The unit has to be the converter's own: a value in another unit of the same measure is
    // refused rather than rescaled, and `deviceValue` stays as it was.
    if (converter->GetUnit()->GetConverterUnit() != unit) {
        return ResultCode::InvalidArgument;
    }
    deviceValue = converter->ConvertToDeviceUnits(physicalValue);
    return ResultCode::Success;
}

ResultCode UnitConverterDeviceFeature::ConvertToPhysicalUnits(Converters::ConversionMeasure measure,
                                                              std::int64_t deviceValue, double& physicalValue,
                                                              Converters::ConverterUnit& unit) {
    const std::shared_ptr<Converters::IUnitConverter> converter = Find(measure);
    if (!converter) {
        return ResultCode::Fail;
    }
    physicalValue = converter->ConvertToPhysicalUnits(deviceValue);
    unit = converter->GetUnit()->GetConverterUnit();
    return ResultCode::Success;
}

ResultCode UnitConverterDeviceFeature::GetPreferredPhysicalUnit(Converters::ConversionMeasure measure,
                                                                Converters::ConverterUnit& unit) {
    const std::shared_ptr<Converters::IUnitConverter> converter = Find(measure);
    if (!converter) {
        return ResultCode::Fail;
    }
    unit = converter->GetUnit()->GetConverterUnit();
    return ResultCode::Success;
}

ResultCode UnitConverterDeviceFeature::FindUnit(Converters::ConverterUnit unit, Converters::ConversionMeasure measure,
                                                std::shared_ptr<Converters::Unit>& out) const {
    return units_->GetUnit(unit, measure, out);
}

// Merges rather than resets: with Distance and Time present, an entry for Distance alone replaces
// that one and keeps Time. If two entries name the same measure, the later one wins.
void UnitConverterDeviceFeature::Replace(const std::vector<Entry>& entries) {
    std::vector<std::shared_ptr<Converters::IUnitConverterConsumer>> consumers;
    {
        const std::lock_guard lock(mutex_);
        // Built aside and swapped in, so an allocation failure leaves the
        // old converters whole.
        auto next = converters_;
        for (const Entry& entry : entries) {
            next.insert_or_assign(entry.first, entry.second);
        }
        converters_.swap(next);
        consumers = consumers_;
    }
    // Called from a copy of the list after the lock is released, so a consumer can fetch its new
    // converter or register another from within the call without blocking on this thread's own
    // lock. One registered meanwhile is first told at the next Replace.
    for (const auto& consumer : consumers) {
        consumer->UpdateUnitConversion();
    }
}

// Consumers are not told of a removal. Later lookups of the measure fail, while callers that
// already hold the converter can go on using it; removing an absent measure does nothing.
void UnitConverterDeviceFeature::Remove(Converters::ConversionMeasure measure) {
    const std::lock_guard lock(mutex_);
    converters_.erase(measure);
}

}  // namespace Corvelin::MotionControl::Devices::Features
