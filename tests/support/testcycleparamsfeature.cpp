/*
 * Describes a 12-byte record to ParameterFeature as four settings and overrides how two of them
 * are read or written. Both the continuous flag and the count live in numberOfCycles, where 0
 * means continuous, so the field alone cannot hold a count to return to. AfterStore therefore
 * keeps the last non-zero count in rememberedCycles_, which ReadSetting and WriteSetting consult.
 */
#include "support/testcycleparamsfeature.h"

#include <cstddef>
#include <utility>

namespace Corvelin::MotionControl::Testing {

namespace {

using namespace Devices::Features;

// The overrides below pick out these two keys. The durations use keys 0 and 1 and are left to the
// base class.
constexpr std::uint16_t ContinuousKey = 2;
constexpr std::uint16_t NumberOfCyclesKey = 3;

ParameterFeatureDescriptor Descriptor() {
    using R = TestCycleParams;
    const auto duration = [](std::uint16_t key, const char* name, const char* display) {
        // Unit 15 (milliseconds) has no name.
        return SettingDefinition::Integer(key, name, display)
            .WithUnits(static_cast<ZORV_ScaleType>(Devices::Converters::ConversionMeasure::Time), ZORV_Unit{15})
            .WithRange(100, 10000000);
    };
    return ParameterFeatureDescriptor{
        .setId = 0x04C3,
        .requestId = 0x04C4,
        .getId = 0x04C5,
        .getMessageName = "HCMSG_MOT_GET_SOL_CYCLEPARAMS",
        .notificationId = 92,
        .rootName = "cycle",
        .rootDisplayName = "Cycle",
        .settings =
            {
                {duration(0, "onTime", "On Duration"), RecordField::Of<std::uint32_t>(offsetof(R, onTime))},
                {duration(1, "offTime", "Off Duration"), RecordField::Of<std::uint32_t>(offsetof(R, offTime))},
                {SettingDefinition::Boolean(ContinuousKey, "continuous", "Continuous"),
                 RecordField::Of<std::uint32_t>(offsetof(R, numberOfCycles))},
                {SettingDefinition::Integer(NumberOfCyclesKey, "numberOfCycles", "Cycle Count")
                     .WithUnits(ZORV_ScaleType{0}, static_cast<ZORV_Unit>(Devices::Converters::ConverterUnit::Cycles))
                     .WithRange(0, 1000000),
                 RecordField::Of<std::uint32_t>(offsetof(R, numberOfCycles))},
            },
        .updateAllSettingsOnChange = true,
    };
}

}  // namespace

TestCycleParamsFeature::TestCycleParamsFeature(std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(Devices::FirmwareVersion(), std::move(command), Descriptor()) {}

ResultCode TestCycleParamsFeature::WriteSetting(const BoundSetting& setting, const ZORV_Value& value,
                                                std::span<std::byte> record) {
    if (setting.key != ContinuousKey) {
        return ParameterFeature::WriteSetting(setting, value, record);
    }
    // The record is decoded, changed and encoded as a whole, so onTime and offTime keep their
    // values.
    TestCycleParams params = FromBytes(record);
    // With 50 remembered, true writes 0 and false writes 50. Until a non-zero count has been
    // stored, false writes the initial 1, because a 0 would still mean continuous.
    params.numberOfCycles = value.booleanValue != 0 ? 0 : rememberedCycles_.load();
    ToBytes(params, record);
    return ResultCode::Success;
}

ZORV_Value TestCycleParamsFeature::ReadSetting(const BoundSetting& setting, std::span<const std::byte> record) const {
    ZORV_Value value{};
    switch (setting.key) {
    case ContinuousKey:
        value.booleanValue = FromBytes(record).numberOfCycles == 0 ? 1 : 0;
        return value;
    case NumberOfCyclesKey:
        // Not read from the record: in continuous mode the field is 0, while this still reports
        // the count that switching continuous off would restore.
        value.integerValue = rememberedCycles_.load();
        return value;
    default:
        return ParameterFeature::ReadSetting(setting, record);
    }
}

void TestCycleParamsFeature::AfterStore(ParamsIndex, std::span<const std::byte> record) {
    // A 0 is skipped so that entering continuous mode does not erase the count to restore.
    if (const std::uint32_t cycles = FromBytes(record).numberOfCycles; cycles != 0) {
        rememberedCycles_ = cycles;
    }
}

}  // namespace Corvelin::MotionControl::Testing
