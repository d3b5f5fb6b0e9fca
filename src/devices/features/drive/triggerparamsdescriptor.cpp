/*
 * Builds the parts that both trigger features assemble into their descriptors. A feature makes its
 * rows with Response and Leaf and passes them to Make, which adds the message ids, the "trigger"
 * root and the header-only form.
 */
#include "devices/features/drive/triggerparamsdescriptor.h"

#include <string>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::TriggerParamsDescriptor {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

ParameterFeatureDescriptor Make(ZORV_NotificationId notificationId, std::vector<ParameterSetting> settings) {
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_TRIGGER,
        .requestId = Ids::HCMSG_MOT_REQ_TRIGGER,
        .getId = Ids::HCMSG_MOT_GET_TRIGGER,
        .getMessageName = "HCMSG_MOT_GET_TRIGGER",
        .notificationId = notificationId,
        .withChannelWord = false,
        .rootName = "trigger",
        .rootDisplayName = "Trigger",
        .settings = std::move(settings),
        .checkReplyChannel = true,
        .headerValue = HeaderValueForm{.parameterByte = 2},
    };
}

// Works on its own copy of the definition. With `input` true, "polarity" becomes "input.polarity",
// which the root then turns into "trigger.input.polarity".
SettingDefinition Leaf(SettingDefinition definition, bool input) {
    definition.name = std::string(input ? "input." : "output.") + definition.name;
    definition.displayName = std::string(input ? "Input|" : "Output|") + definition.displayName;
    return definition;
}

// All fields share the byte at offset 0 and differ by mask. Values are given in place, not shifted
// down: under mask 0xE0, the choice for bit 6 is 0x40, not 2.
ParameterSetting Response(std::uint16_t key, bool input, std::uint8_t bits, DiscreteValues values) {
    // The output's display leaf is "Active", the input's "Activation Response".
    return ParameterSetting{
        Leaf(SettingDefinition::Integer(key, "activationResponse", input ? "Activation Response" : "Active")
                 .WithDiscreteValues(std::move(values)),
             input),
        RecordField::Of<std::uint8_t>(0, bits)};
}

}  // namespace Corvelin::MotionControl::Devices::Features::TriggerParamsDescriptor
