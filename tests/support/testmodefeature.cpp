/*
 * Builds the fixed descriptor that turns the generic parameter feature into a header-only,
 * one-byte mode feature for tests; the reading and writing stay in the ParameterFeature base.
 */
#include "support/testmodefeature.h"

#include <utility>

namespace Corvelin::MotionControl::Testing {

namespace {

using namespace Devices::Features;

// The flag changes nothing but parameterByte: true gives 1, false gives 2. Ids, setting name and
// discrete values are the same in both forms.
ParameterFeatureDescriptor Descriptor(bool modeInFirstByte) {
    return ParameterFeatureDescriptor{
        .setId = 0x04C0,
        .requestId = 0x04C1,
        .getId = 0x04C2,
        .getMessageName = "HCMSG_MOT_GET_SOL_OPERATINGMODE",
        .notificationId = 91,
        .withChannelWord = false,
        .rootName = "solenoid",
        .rootDisplayName = "Solenoid",
        .settings = {{SettingDefinition::Integer(0, "operatingMode", "Operating Mode")
                          .WithDiscreteValues({{1, "Manual"}, {2, "Single"}, {3, "Auto"}, {4, "Trigger"}}),
                      RecordField::Of<std::uint8_t>(0)}},
        .headerValue = HeaderValueForm{.parameterByte = static_cast<std::uint8_t>(modeInFirstByte ? 1 : 2)},
    };
}

}  // namespace

TestModeFeature::TestModeFeature(bool modeInFirstByte, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(Devices::FirmwareVersion(), std::move(command), Descriptor(modeInFirstByte)) {}

}  // namespace Corvelin::MotionControl::Testing
