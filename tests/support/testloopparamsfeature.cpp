/*
 * Describes a 22-byte record, kept once per scenario, to ParameterFeature. The descriptor holds
 * everything specific to it: message ids, the settings with their offsets, and the indexed form
 * that places the scenario in the message and spreads the setting keys. The class itself only
 * forwards calls to the base.
 */
#include "support/testloopparamsfeature.h"

#include <cstddef>
#include <utility>

namespace Corvelin::MotionControl::Testing {

namespace {

using namespace Devices::Features;

ParameterFeatureDescriptor Descriptor(std::vector<std::uint16_t> scenarios) {
    using R = TestLoopParams;
    // The upper limit 32767 is the largest signed 16-bit value, half the range of the unsigned
    // field behind it.
    const auto gain = [](std::uint16_t key, const char* name, const char* display) {
        return SettingDefinition::Integer(key, name, display).WithRange(0, 32767);
    };
    // A setting's key is its group's base plus its own key: errorLimit in scenario 2 is 30 + 8 =
    // 38, and in scenario 0 it is 8. Own keys must stay below 10 to keep the groups at 20, 30 and
    // 40 apart. Record fields without an entry, such as integral, are reachable only through the
    // whole record.
    return ParameterFeatureDescriptor{
        .setId = 0x04D7,
        .requestId = 0x04D8,
        .getId = 0x04D9,
        .getMessageName = "HCMSG_MOT_GET_POSITIONLOOPPARAMS",
        .notificationId = 39,
        .rootName = "controlLoops.position",
        .rootDisplayName = "Control Loops|Position",
        .settings =
            {
                {gain(0, "proportional", "Proportional"), RecordField::Of<std::uint16_t>(offsetof(R, proportional))},
                {SettingDefinition::Integer(2, "integralLimit", "Integral Limit").WithRange(0, 2147483647),
                 RecordField::Of<std::uint32_t>(offsetof(R, integralLimit))},
                {SettingDefinition::Integer(8, "errorLimit", "Error Limit")
                     .WithUnits(Devices::Converters::ConversionMeasure::Distance,
                                Devices::Converters::ConverterUnit::EncoderCounts)
                     .WithRange(0, 2147483647),
                 RecordField::Of<std::uint32_t>(offsetof(R, errorLimit))},
            },
        .indexed =
            IndexedForm{
                .indices = std::move(scenarios),
                .placement = IndexedForm::Placement::AfterRecord,
                .padding = 2,
                .unlisted = IndexedForm::Unlisted::Ignore,
                .settingGroups = {{0, 0, "", ""},
                                  {1, 20, "stationary", "Stationary"},
                                  {2, 30, "accelerating", "Accelerating"},
                                  {3, 40, "atconstantvelocity", "At Constant Velocity"}},
            },
    };
}

}  // namespace

// The scenario list decides which indices exist, while the four setting groups are described
// whatever it contains.
TestLoopParamsFeature::TestLoopParamsFeature(std::vector<std::uint16_t> scenarios,
                                             std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(Devices::FirmwareVersion(), std::move(command), Descriptor(std::move(scenarios))) {}

}  // namespace Corvelin::MotionControl::Testing
