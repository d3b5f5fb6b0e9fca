/*
 * Maps the amplifier output record onto three settings: a mode and one level for each direction.
 * Descriptor ties each setting to a 16-bit field by its offset in the record, and the constructor
 * gives the finished table to the base class. The mode has a transform in place of a range, while
 * the two levels have a range and no transform.
 */
#include "devices/features/piezoinertialmotor/amplifieroutputparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"
#include "devices/features/framework/valuetransforms.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace {

constexpr std::uint16_t AmplifierOutputSubmessageId = 0x45;
// Both levels share these bounds, ends named in the field's own raw numbers, so 10 and 100 are the
// outermost values the settings declare.
constexpr std::int64_t AmplifierLevelLowest = 10;
constexpr std::int64_t AmplifierLevelHighest = 100;

}  // namespace

// The keys 0, 1 and 2 tell the settings apart within this feature. Each offset must name the same
// member as its setting, since a swapped pair would still compile and exchange forward with
// reverse.
ParameterFeatureDescriptor AmplifierOutputParamsDeviceFeature::Descriptor() {
    using R = ZORV_PZIM_AmplifierOutputParams;
    using Converters::ConversionMeasure;
    using Converters::ConverterUnit;
    ParameterFeatureDescriptor descriptor =
        SubmessageDescriptor(AmplifierOutputSubmessageId, "Get_PZMOT_AmpOutParams",
                             ZORV_NotificationId_PiezoInertialMotorAmplifierOutputParamsChanged);
    // This group has its own name, so the plain setting name for the mode ends up under
    // amplifierOutput.
    descriptor.rootName = "amplifierOutput";
    descriptor.rootDisplayName = "Amplifier Output";
    descriptor.settings = {
        // Unbounded, and written as the controller reads it: 65537 is mode 1.
        {SettingDefinition::Integer(0, Settings::CommonNames::Mode, Settings::CommonDisplayNames::Mode),
         RecordField::Of<std::uint16_t>(offsetof(R, mode)), ValueTransforms::LowBits()},
        {SettingDefinition::Integer(1, "forwardAmplifierLevel", "Forward Amplifier Level")
             .WithUnits(ConversionMeasure::RescaledProportion, ConverterUnit::Unspecified)
             .WithRange(AmplifierLevelLowest, AmplifierLevelHighest),
         RecordField::Of<std::uint16_t>(offsetof(R, forwardAmplifierLevel))},
        {SettingDefinition::Integer(2, "reverseAmplifierLevel", "Reverse Amplifier Level")
             .WithUnits(ConversionMeasure::RescaledProportion, ConverterUnit::Unspecified)
             .WithRange(AmplifierLevelLowest, AmplifierLevelHighest),
         RecordField::Of<std::uint16_t>(offsetof(R, reverseAmplifierLevel))},
    };
    return descriptor;
}

AmplifierOutputParamsDeviceFeature::AmplifierOutputParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
