/*
 * Splits the stepper trigger byte into a response and an enable flag for each direction, using the
 * row builders shared with the brushless feature. Only the masks, choices and enable rows are its
 * own.
 */
#include "devices/features/drive/triggerparamsforstepperdevicefeature.h"

#include <utility>

#include "devices/features/drive/triggerparamsdescriptor.h"
#include "devices/features/framework/commonsettingnames.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

// A Boolean over a single bit, so it needs neither a list of values nor a transform.
ParameterSetting Enabled(std::uint16_t key, bool input, std::uint8_t bit) {
    return ParameterSetting{
        TriggerParamsDescriptor::Leaf(
            SettingDefinition::Boolean(key, Settings::CommonNames::Enabled, Settings::CommonDisplayNames::Enabled),
            input),
        RecordField::Of<std::uint8_t>(0, bit)};
}

}  // namespace

ParameterFeatureDescriptor TriggerParamsForStepperDeviceFeature::Descriptor() {
    using TriggerParamsDescriptor::Response;
    // The masks 0x70, 0x01, 0x8C and 0x02 fill the byte without overlap, though the output
    // response is split around the input's bits. For example 0x93 reads as input "Relative Move"
    // (0x10), output "Software Initiated" (0x80) and both directions enabled (0x03).
    return TriggerParamsDescriptor::Make(
        ZORV_NotificationId_TriggerParamsForStepperChanged,
        {
            Response(0, true, 0x70,
                     {{0, "None"}, {0x10, "Relative Move"}, {0x20, "Absolute Move"}, {0x40, "Home Move"}}),
            Enabled(1, true, ZORV_TriggerParamsForStepper_InputEnabled),
            Response(2, false, 0x8C,
                     {{0, "None"}, {0x04, "Follows Input"}, {0x08, "Until Move End"}, {0x80, "Software Initiated"}}),
            Enabled(3, false, ZORV_TriggerParamsForStepper_OutputEnabled),
        });
}

TriggerParamsForStepperDeviceFeature::TriggerParamsForStepperDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
