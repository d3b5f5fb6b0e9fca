/*
 * Holds one channel's limit-switch record as bytes in a cache and shows its fields as settings.
 * Settings builds a table that ties each key to an offset and, where fields share a word, a bit
 * mask; the constructor creates the settings from it, and SetStoredParams uses the same table to
 * find what changed. Setting writes leave through the interface given in Link and come back as a
 * stored record. Link therefore has to run before settings are loaded or written.
 */
#include "devices/features/motion/limitswitchparamsstore.h"

#include <cstddef>
#include <span>

#include "devices/features/framework/parametersettingvalues.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

using Limits = ZORV_LimitSwitchParams;

constexpr char RootName[] = "limits";
constexpr char RootDisplayName[] = "Limits";

// The numbers are the mode bits of a hard-limit word as they stand in the record, without the
// swapped bit.
const DiscreteValues HardLimitModes{{1, "Ignored"},
                                    {2, "Contact Makes"},
                                    {3, "Contact Breaks"},
                                    {4, "Contact Makes When Homing"},
                                    {5, "Contact Breaks When Homing"},
                                    {6, "Use Index Mark For Homing"}};

// Returns null for a mode without a text, which makes Settings leave that mode out of the list.
const char* SoftLimitModeText(ZORV_SoftLimitOperatingMode mode) {
    switch (mode) {
    case ZORV_SoftLimitOperatingMode_Ignored:
        return "Ignored";
    case ZORV_SoftLimitOperatingMode_ImmediateStop:
        return "Immediate Stop";
    case ZORV_SoftLimitOperatingMode_ProfiledStop:
        return "Profiled Stop";
    case ZORV_SoftLimitOperatingMode_RestrictMoves:
        return "Restrict Moves";
    default:
        return nullptr;
    }
}

// Every "limits" setting is read-only on products without a setter.
SettingDefinition Limit(SettingDefinition definition, bool readOnly) {
    // The definition is the caller's copy, returned by value so that WithDiscreteValues can be
    // chained onto the result.
    definition.readOnly = readOnly;
    return definition;
}

}  // namespace

// The keys are the ones LimitSwitchParamsSetterDeviceFeature::ApplySetting switches on, so a key
// or mask changed in one place has to change in the other as well.
std::vector<ParameterSetting> LimitSwitchParamsStore::Settings(
    bool readOnly, bool softwareLimits, const std::vector<ZORV_SoftLimitOperatingMode>& softLimitModes,
    LimitSwitchParams::StageConnected stageConnected) {
    // The two masks split one word into two settings: 0x0082 reads as mode 2, "Contact Makes",
    // with the switches swapped. The cut to 16 bits keeps the mode mask inside the field.
    constexpr auto HardModes = static_cast<std::uint32_t>(0xFFFF & LimitSwitchParams::BitMask_HardLimitOperatingModes);
    constexpr auto Swapped = static_cast<std::uint32_t>(LimitSwitchParams::BitMask_HardLimitSwitchesSwapped);

    // These three settings exist whatever the options are. The swapped setting is read from the
    // clockwise word alone, while a write of key 2 puts the bit into both words.
    std::vector<ParameterSetting> settings{
        {Limit(SettingDefinition::Integer(0, "clockwiseHardLimitSwitchMode", "Clockwise Hard Limit Switch Mode"),
               readOnly)
             .WithDiscreteValues(HardLimitModes),
         RecordField::Of<std::uint16_t>(offsetof(Limits, clockwiseHardLimit), HardModes)},
        {Limit(SettingDefinition::Integer(1, "counterclockwiseHardLimitSwitchMode",
                                          "Counterclockwise Hard Limit Switch Mode"),
               readOnly)
             .WithDiscreteValues(HardLimitModes),
         RecordField::Of<std::uint16_t>(offsetof(Limits, counterclockwiseHardLimit), HardModes)},
        {Limit(SettingDefinition::Boolean(2, "hardLimitSwitchesSwapped", "Hard Limit Switches Swapped"), readOnly),
         RecordField::Of<std::uint16_t>(offsetof(Limits, clockwiseHardLimit), Swapped)},
    };
    // Without software limits keys 3 to 5 are missing and the later key 6 keeps its number, so a
    // key is not an index into this list.
    if (softwareLimits) {
        DiscreteValues modes;
        for (const ZORV_SoftLimitOperatingMode mode : softLimitModes) {
            if (const char* text = SoftLimitModeText(mode)) {
                modes.emplace(mode, text);
            }
        }
        // No mask is given for the two limits, because each fills its own signed 32-bit field.
        settings.push_back({Limit(MotionSettings::Distance(3, "clockwiseSoftLimit", "Clockwise Soft Limit"), readOnly),
                            RecordField::Of<std::int32_t>(offsetof(Limits, clockwiseSoftLimit))});
        settings.push_back(
            {Limit(MotionSettings::Distance(4, "counterclockwiseSoftLimit", "Counterclockwise Soft Limit"), readOnly),
             RecordField::Of<std::int32_t>(offsetof(Limits, counterclockwiseSoftLimit))});
        settings.push_back(
            {Limit(SettingDefinition::Integer(5, "softLimitOperatingMode", "Soft Limit Operating Mode"), readOnly)
                 .WithDiscreteValues(modes),
             RecordField::Of<std::uint16_t>(
                 offsetof(Limits, softLimitMode),
                 static_cast<std::uint32_t>(LimitSwitchParams::BitMask_SoftLimitOperatingModes))});
    }
    if (stageConnected == LimitSwitchParams::StageConnected::Supported) {
        // This setting shares its word with the soft limit mode. The values are the masked bits
        // without a shift, hence 64 and 128: a word of 0x0042 reads as mode 2 and "Filter Wheel".
        settings.push_back(
            {Limit(SettingDefinition::Integer(6, "stageConnected", "Stage Connected"), readOnly)
                 .WithDiscreteValues({{0, "Linear Stage"}, {64, "Filter Wheel"}, {128, "Rotational Stage"}}),
             RecordField::Of<std::uint16_t>(offsetof(Limits, softLimitMode),
                                            static_cast<std::uint32_t>(LimitSwitchParams::BitMask_StageConnected))});
    }
    return settings;
}

LimitSwitchParamsStore::LimitSwitchParamsStore(ILoadParams& getter, IUpdateParams* updateParams,
                                               ILimitSwitchParamsSetterDeviceFeature* setter,
                                               ParamsManager<ZORV_LimitSwitchParams>* batches, bool readOnly,
                                               bool softwareLimits,
                                               const std::vector<ZORV_SoftLimitOperatingMode>& softLimitModes,
                                               LimitSwitchParams::StageConnected stageConnected)
    : LimitSwitchParamsStore(batches, readOnly, softwareLimits, softLimitModes, stageConnected) {
    // The delegated constructor has finished by now, so the settings exist before the manager gets
    // its loader and writer.
    Link(getter, updateParams, setter);
}

LimitSwitchParamsStore::LimitSwitchParamsStore(ParamsManager<ZORV_LimitSwitchParams>* batches, bool readOnly,
                                               bool softwareLimits,
                                               const std::vector<ZORV_SoftLimitOperatingMode>& softLimitModes,
                                               LimitSwitchParams::StageConnected stageConnected)
    : batches_(batches), settings_(Settings(readOnly, softwareLimits, softLimitModes, stageConnected)) {
    // settings_ is declared before settingsManager_ and is already filled here. It stays as a
    // member because SetStoredParams needs the same table for every later record.
    ParameterSettingValues::CreateAll(settingsManager_, RootName, RootDisplayName, settings_);
}

void LimitSwitchParamsStore::Link(ILoadParams& getter, IUpdateParams* updateParams,
                                  ILimitSwitchParamsSetterDeviceFeature* setter) {
    // Only CompleteBatchUpdate uses setter_; single setting writes go through updateParams. Until
    // this is set, completing a batch returns InternalError.
    setter_ = setter;
    settingsManager_.Initialize(getter, notificationProvider_, updateParams);
}

ResultCode LimitSwitchParamsStore::GetStoredParams(ZORV_LimitSwitchParams* params) {
    if (params == nullptr) {
        return ResultCode::InvalidArgument;
    }
    // The store keeps a single record, at index 0. The cache is sized from the same struct, so the
    // copy matches the caller's record.
    return cache_.CopyTo(0, reinterpret_cast<std::byte*>(params));
}

ResultCode LimitSwitchParamsStore::SetStoredParams(const ZORV_LimitSwitchParams& params) {
    // The callback gets the bytes before and after the change, and whether this is the first
    // record. Consumers are told of the record before its settings are updated. If the clockwise
    // word goes from 0x0002 to 0x0082, the masks show that the swapped setting changed and the
    // mode did not.
    return cache_.Store(0, reinterpret_cast<const std::byte*>(&params),
                        [this](std::span<const std::byte> old, std::span<const std::byte> now, bool first) {
                            notificationProvider_.Notify(ZORV_NotificationId_LimitSwitchParamsChanged, 0, 0);
                            ParameterSettingValues::UpdateChanged(settingsManager_, settings_, {}, old.data(),
                                                                  now.data(), first);
                        });
}

void LimitSwitchParamsStore::Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) {
    notificationProvider_.Notify(id, param1, param2);
}

// Link gives this same provider to the settings manager, so both work with one set of consumers.
void LimitSwitchParamsStore::RegisterNotificationConsumer(INotificationConsumer* consumer) {
    notificationProvider_.RegisterNotificationConsumer(consumer);
}

void LimitSwitchParamsStore::UnregisterNotificationConsumer(INotificationConsumer* consumer) {
    notificationProvider_.UnregisterNotificationConsumer(consumer);
}

void LimitSwitchParamsStore::AbandonBatchUpdate(std::int32_t batch) {
    // Without a batch manager there is no copy to drop, so the call does nothing.
    if (batches_ != nullptr) {
        batches_->Abandon(batch);
    }
}

ResultCode LimitSwitchParamsStore::CompleteBatchUpdate(std::int32_t batch) {
    if (setter_ == nullptr || batches_ == nullptr) {
        return ResultCode::InternalError;
    }
    // The batch's changes go out as one whole record. The setter stores it here again after a
    // successful send, and only then do the shown settings change.
    return batches_->CompleteBatchUpdate(
        batch, [this](ParamsIndex, const Limits& record) { return setter_->SetLimitSwitchParams(record); });
}

// A load during the wait goes through the getter given in Link.
ResultCode LimitSwitchParamsStore::GetSetting(const std::string& name, ZORV_Setting& setting,
                                              std::chrono::milliseconds wait) {
    return settingsManager_.GetSetting(name, setting, wait);
}

void LimitSwitchParamsStore::GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const {
    settingsManager_.GetSettingStores(stores);
}

// A stored record updates its settings under this lock, so read sees the settings of one record
// and not a mix of two.
void LimitSwitchParamsStore::ReadSettingStoresWhole(const std::function<void()>& read) const { cache_.Locked(read); }

// The shown value does not change here but when the setter stores the record it has sent; for a
// batch that is at CompleteBatchUpdate.
ResultCode LimitSwitchParamsStore::SetSetting(const std::string& name, const ZORV_Value& value,
                                              std::optional<std::int32_t> batch) {
    return settingsManager_.SetSetting(name, value, batch);
}

}  // namespace Corvelin::MotionControl::Devices::Features
