#pragma once

#include <cstdint>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Converts one channel's values between device units (the controller's
// integer counts) and physical units, one converter per measure. Any
// application thread, at any time, also while the converters are being
// replaced; never blocks on the device. Outputs are written only on success.
//
// Failure codes: 5 (Fail) when the channel has no converter for the measure
// (before its stage or range is known, or a measure it does not serve); 12
// when a physical value is given in a unit other than the converter's.
class IUnitConverterDeviceFeature {
public:
    virtual ~IUnitConverterDeviceFeature() = default;

    // `physicalValue` in `unit` to the nearest device count, halves away
    // from zero (saturating at the ends of the 64-bit range, NaN gives 0).
    virtual ResultCode ConvertToDeviceUnits(Converters::ConversionMeasure measure, Converters::ConverterUnit unit,
                                            double physicalValue, std::int64_t& deviceValue) = 0;
    // `deviceValue` in the converter's physical unit, which `unit` receives.
    virtual ResultCode ConvertToPhysicalUnits(Converters::ConversionMeasure measure, std::int64_t deviceValue,
                                              double& physicalValue, Converters::ConverterUnit& unit) = 0;
    // The physical unit values of `measure` are converted to.
    virtual ResultCode GetPreferredPhysicalUnit(Converters::ConversionMeasure measure,
                                                Converters::ConverterUnit& unit) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetUnitConverterDeviceFeature = IGetFeature<IUnitConverterDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
