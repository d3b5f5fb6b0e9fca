/*
 * Describes a record whose stored bits differ from the values its settings show, so the value
 * transforms have to convert in both directions. The constructor hands this fixed descriptor to
 * the base class, which does the reading and writing.
 */
#include "support/teststageparamsfeature.h"

#include <cstddef>
#include <utility>

#include "devices/features/framework/valuetransforms.h"

namespace Corvelin::MotionControl::Testing {

namespace {

using namespace Devices::Features;

ParameterFeatureDescriptor StageParamsDescriptor() {
    using R = TestStageParams;
    // The 0x8000 mask limits autoIdentPresent to bit 15 of flags. A scale of 1.5 is stored as
    // 98304 (1.5 * 65536), and the lower limit of -32768 lands exactly on the smallest int32. The
    // part number uses its full 16 bytes, with none held back for a terminator.
    return ParameterFeatureDescriptor{
        .setId = 0x7E00,
        .requestId = 0x7E01,
        .getId = 0x7E02,
        .getMessageName = "TEST_GET_STAGE",
        .notificationId = 0x7E,
        .rootName = "stage",
        .rootDisplayName = "Stage",
        .settings =
            {
                {SettingDefinition::Boolean(0, "locked", "Locked"),
                 RecordField::Of<std::uint16_t>(offsetof(R, lockState)), ValueTransforms::OneIsTrue()},
                {SettingDefinition::Boolean(1, "autoIdentPresent", "Auto Ident Present"),
                 RecordField::Of<std::uint16_t>(offsetof(R, flags), 0x8000), ValueTransforms::TrueWhenBitsClear()},
                {SettingDefinition::Float(2, "scale", "Scale").WithFloatRange(-32768.0f, 32767.0f),
                 RecordField::Of<std::int32_t>(offsetof(R, scale)), ValueTransforms::FixedPoint16_16()},
                {SettingDefinition::String(3, "partNumber", "Part Number"),
                 RecordField::Text(offsetof(R, partNumber), sizeof(R::partNumber))},
            },
    };
}

}  // namespace

TestStageParamsFeature::TestStageParamsFeature(std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(Devices::FirmwareVersion(), std::move(command), StageParamsDescriptor()) {}

}  // namespace Corvelin::MotionControl::Testing
