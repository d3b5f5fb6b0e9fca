/*
 * Splits the brushless trigger byte into four settings: a response and a polarity for the input,
 * and the same pair for the output. The rows are built here and completed by
 * TriggerParamsDescriptor::Make; ParameterFeature then works from the finished table.
 */
#include "devices/features/drive/triggerparamsfordcbrushlessdevicefeature.h"

#include <utility>

#include "devices/features/drive/triggerparamsdescriptor.h"
#include "devices/features/framework/commonsettingnames.h"
#include "devices/features/framework/valuetransforms.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

// The transform shows a set bit as 1 and a clear bit as 2, so the setting has no 0 although the
// bit can be 0.
ParameterSetting Polarity(std::uint16_t key, bool input, std::uint8_t bit) {
    return ParameterSetting{
        TriggerParamsDescriptor::Leaf(
            SettingDefinition::Integer(key, Settings::CommonNames::Polarity, Settings::CommonDisplayNames::Polarity)
                .WithDiscreteValues({{1, "Active is Logic High"}, {2, "Active is Logic Low"}}),
            input),
        RecordField::Of<std::uint8_t>(0, bit), ValueTransforms::SetIsOneClearIsTwo()};
}

}  // namespace

ParameterFeatureDescriptor TriggerParamsForDcBrushlessDeviceFeature::Descriptor() {
    using TriggerParamsDescriptor::Response;
    // The masks 0x0E, 0x01, 0xE0 and 0x10 do not overlap and together fill the byte. For example
    // 0x42 reads as input "Relative Move" (0x02), output "When Motion Complete" (0x40) and both
    // polarities 2, active low.
    return TriggerParamsDescriptor::Make(
        ZORV_NotificationId_TriggerParamsForDcBrushlessChanged,
        {
            Response(0, true, 0x0E, {{0x02, "Relative Move"}, {0x04, "Absolute Move"}, {0x08, "Home Move"}}),
            Polarity(1, true, ZORV_TriggerParamsForDcBrushless_InputPolarityHigh),
            Response(2, false, 0xE0,
                     {{0x20, "During Motion"}, {0x40, "When Motion Complete"}, {0x80, "At Max. Velocity"}}),
            Polarity(3, false, ZORV_TriggerParamsForDcBrushless_OutputPolarityHigh),
        });
}

TriggerParamsForDcBrushlessDeviceFeature::TriggerParamsForDcBrushlessDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
