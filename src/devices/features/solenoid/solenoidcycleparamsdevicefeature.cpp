#include "devices/features/solenoid/solenoidcycleparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "devices/features/framework/valuetransforms.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
namespace Keys = SolenoidCycleParamsSettingsKeys;

// Milliseconds: a unit without a name, carried as the bare number.
constexpr ZORV_Unit Milliseconds = 15;

SettingDefinition Duration(std::uint16_t key, const char* name, const char* displayName) {
    return SettingDefinition::Integer(key, name, displayName)
        .WithUnits(ZORV_ScaleType_Time, Milliseconds)
        .WithRange(100, 10000000);
}

}  // namespace

ParameterFeatureDescriptor SolenoidCycleParamsDeviceFeature::Descriptor() {
    using R = ZORV_SolenoidCycleParams;
    const RecordField cycles = RecordField::Of<std::uint32_t>(offsetof(R, numberOfCycles));
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_SOL_CYCLEPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_SOL_CYCLEPARAMS,
        .getId = Ids::HCMSG_MOT_GET_SOL_CYCLEPARAMS,
        .getMessageName = "HCMSG_MOT_GET_SOL_CYCLEPARAMS",
        .notificationId = ZORV_NotificationId_SolenoidCycleParamsChanged,
        .rootName = "cycle",
        .rootDisplayName = "Cycle",
        .settings =
            {
                {Duration(Keys::OnDuration, "onTime", "On Duration"),
                 RecordField::Of<std::uint32_t>(offsetof(R, onTime))},
                {Duration(Keys::OffDuration, "offTime", "Off Duration"),
                 RecordField::Of<std::uint32_t>(offsetof(R, offTime))},
                // True while the count is 0; true writes 0.
                {SettingDefinition::Boolean(Keys::Continuous, "continuous", "Continuous"), cycles,
                 ValueTransforms::TrueWhenBitsClear()},
                {SettingDefinition::Integer(Keys::NumberOfCycles, "numberOfCycles", "Cycle Count")
                     .WithUnits(ZORV_ScaleType{0}, ZORV_Unit_Cycles)
                     .WithRange(0, 1000000),
                 cycles},
            },
        .updateAllSettingsOnChange = true,
    };
}

SolenoidCycleParamsDeviceFeature::SolenoidCycleParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

std::uint32_t SolenoidCycleParamsDeviceFeature::RememberedCycles() const {
    return UnderCacheLock([this] { return rememberedCycles_; });
}

ResultCode SolenoidCycleParamsDeviceFeature::WriteSetting(const BoundSetting& setting, const ZORV_Value& value,
                                                          std::span<std::byte> record) {
    if (setting.key != Keys::Continuous || value.booleanValue != 0) {
        return ParameterFeature::WriteSetting(setting, value, record);
    }
    ZORV_SolenoidCycleParams params = FromBytes(record);
    params.numberOfCycles = RememberedCycles();
    ToBytes(params, record);
    return ResultCode::Success;
}

ZORV_Value SolenoidCycleParamsDeviceFeature::ReadSetting(const BoundSetting& setting,
                                                         std::span<const std::byte> record) const {
    if (setting.key != Keys::NumberOfCycles) {
        return ParameterFeature::ReadSetting(setting, record);
    }
    ZORV_Value value{};
    value.integerValue = RememberedCycles();
    return value;
}

void SolenoidCycleParamsDeviceFeature::AfterStore(ParamsIndex, std::span<const std::byte> record) {
    if (const std::uint32_t cycles = FromBytes(record).numberOfCycles; cycles != 0) {
        rememberedCycles_ = cycles;
    }
}

}  // namespace Corvelin::MotionControl::Devices::Features
