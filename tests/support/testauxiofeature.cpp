/*
 * Describes a six-byte auxiliary I/O record to the ParameterFeature base, which does the getting
 * and setting. The descriptor maps one discrete integer and four single-bit Booleans onto the
 * record's fields, and Announce() fixes the order in which a change is made known.
 */
#include "support/testauxiofeature.h"

#include <cstddef>
#include <utility>

namespace Corvelin::MotionControl::Testing {

namespace {

using namespace Devices::Features;

// Numbers start at 1, as the shift is by `number - 1`: output 1 gets mask 0x1, output 4 gets 0x8.
// The number is also the setting key, with key 0 left to encoderOutput.
ParameterSetting UserOutput(std::uint16_t number) {
    const std::string text = std::to_string(number);
    return {SettingDefinition::Boolean(number, "userOutput" + text, "User Output " + text),
            RecordField::Of<std::uint16_t>(offsetof(TestAuxIoParams, userOutputs), 1U << (number - 1U))};
}

ParameterFeatureDescriptor Descriptor() {
    return ParameterFeatureDescriptor{
        .setId = 0x0266,
        .requestId = 0x0267,
        .getId = 0x0268,
        .getMessageName = "HCMSG_MOD_GET_AUXIOCONFIG",
        .notificationId = 2,
        .withChannelWord = false,
        .rootName = "auxIo",
        .rootDisplayName = "Aux I/O",
        .settings =
            {
                {SettingDefinition::Integer(0, "encoderOutput", "Encoder Output")
                     .WithDiscreteValues({{8, "Motor 1"}, {16, "Motor 2"}, {32, "Motor 3"}}),
                 RecordField::Of<std::uint16_t>(offsetof(TestAuxIoParams, encoderOutput))},
                UserOutput(1),
                UserOutput(2),
                UserOutput(3),
                UserOutput(4),
            },
    };
}

}  // namespace

TestAuxIoFeature::TestAuxIoFeature(std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(Devices::FirmwareVersion(), std::move(command), Descriptor()) {}

// Settings are updated first, so whoever reacts to either notification finds the new values there.
void TestAuxIoFeature::Announce(const RecordChange& change) {
    UpdateSettings(change);
    Notify(2, 0, 0);
    Notify(76, 0, 0);
}

}  // namespace Corvelin::MotionControl::Testing
