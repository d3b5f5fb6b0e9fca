#pragma once

#include <memory>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/iunitconverter.h"
#include "devices/converters/iunitconverterconsumer.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Hands out a channel's converters themselves, and registers parties that
// want to hear when they are replaced. Any thread; never blocks on the
// device.
class IUnitConverterProviderDeviceFeature {
public:
    virtual ~IUnitConverterProviderDeviceFeature() = default;

    // Shares the converter of `measure`; converters never change, so it may
    // be kept and used after a later replacement (it then converts as
    // before). 5 (Fail), with `converter` left as it was, when there is none.
    virtual ResultCode GetUnitConverter(Converters::ConversionMeasure measure,
                                        std::shared_ptr<Converters::IUnitConverter>& converter) = 0;
    // Appends `consumer` (shared: the feature keeps it until the feature is
    // destroyed; no removal). Every later replacement calls the consumers in
    // registration order, on the replacing thread, with no lock of the
    // feature held. Duplicates are called twice; a null consumer is skipped.
    virtual void RegisterUpdateUnitConversion(std::shared_ptr<Converters::IUnitConverterConsumer> consumer) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetUnitConverterProviderDeviceFeature = IGetFeature<IUnitConverterProviderDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
