/*
 * Describes a solenoid's switching cycle to the parameter engine and adds the rules for its count
 * field, which two settings share. Since a stored 0 means cycling without end, the last non-zero
 * count is remembered apart from the record. Setting writes and reads go through WriteSetting and
 * ReadSetting, while AfterStore keeps the remembered count current. Within a batch, UpdateParams
 * notes what was written of both settings, and CompleteBatchUpdate or AbandonBatchUpdate removes
 * the note.
 */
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

// Both durations share one definition, so their limits stay equal: 100 to 10000000 ms, which is
// 0.1 s to 10000 s.
SettingDefinition Duration(std::uint16_t key, const char* name, const char* displayName) {
    return SettingDefinition::Integer(key, name, displayName)
        .WithUnits(ZORV_ScaleType_Time, Milliseconds)
        .WithRange(100, 10000000);
}

}  // namespace

ParameterFeatureDescriptor SolenoidCycleParamsDeviceFeature::Descriptor() {
    using R = ZORV_SolenoidCycleParams;
    // One field backs both continuous and numberOfCycles, so a write to either changes what the
    // other means.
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

// Takes the cache lock for the read, because a record may be stored on another thread meanwhile.
std::uint32_t SolenoidCycleParamsDeviceFeature::RememberedCycles() const {
    return UnderCacheLock([this] { return rememberedCycles_; });
}

ResultCode SolenoidCycleParamsDeviceFeature::WriteSetting(const BoundSetting& setting, const ZORV_Value& value,
                                                          std::span<std::byte> record) {
    // Continuous true needs no special case: the descriptor's transform writes 0. Only false lacks
    // a value of its own and takes the remembered count.
    if (setting.key != Keys::Continuous || value.booleanValue != 0) {
        return ParameterFeature::WriteSetting(setting, value, record);
    }
    // The record is copied out, changed in one field and copied back, so both durations keep their
    // values. Before any non-zero count was stored, this writes 1.
    ZORV_SolenoidCycleParams params = FromBytes(record);
    params.numberOfCycles = RememberedCycles();
    ToBytes(params, record);
    return ResultCode::Success;
}

ZORV_Value SolenoidCycleParamsDeviceFeature::ReadSetting(const BoundSetting& setting,
                                                         std::span<const std::byte> record) const {
    // With 5 remembered and 0 in the record, numberOfCycles reads 5 while continuous reads true.
    if (setting.key != Keys::NumberOfCycles) {
        return ParameterFeature::ReadSetting(setting, record);
    }
    ZORV_Value value{};
    value.integerValue = RememberedCycles();
    return value;
}

ResultCode SolenoidCycleParamsDeviceFeature::UpdateParams(std::uint16_t key, const ZORV_Value& value,
                                                          std::optional<std::int32_t> batch) {
    // Single writes and the two durations need no notes, as their meaning does not depend on
    // another write in the batch.
    if (!batch.has_value() || (key != Keys::Continuous && key != Keys::NumberOfCycles)) {
        return ParameterFeature::UpdateParams(key, value, batch);
    }
    BatchCycles seen;
    {
        const std::lock_guard lock(batchesMutex_);
        if (const auto found = batches_.find(*batch); found != batches_.end()) {
            seen = found->second;
        }
    }
    // The field is written through whichever of the two settings says what
    // the batch means so far.
    std::uint16_t writeKey = key;
    ZORV_Value write = value;
    if (key == Keys::Continuous) {
        seen.continuous = value.booleanValue != 0;
        // Continuous false after a count of 5 writes 5 again; passing false on would put the
        // remembered count in its place. Without a non-zero count in the batch, false goes through
        // and restores the remembered one.
        if (!*seen.continuous && seen.cycles.value_or(0) != 0) {
            writeKey = Keys::NumberOfCycles;
            write.integerValue = *seen.cycles;
        }
    } else {
        seen.cycles = static_cast<std::uint32_t>(value.integerValue);
        // After continuous true, a count of 5 is only noted and true is written again, so the
        // field stays 0. After continuous false, a count of 0 is written as false, giving the
        // remembered count rather than endless cycling.
        if (seen.continuous.has_value() && (*seen.continuous || *seen.cycles == 0)) {
            writeKey = Keys::Continuous;
            write.booleanValue = *seen.continuous ? 1 : 0;
        }
    }
    const ResultCode result = ParameterFeature::UpdateParams(writeKey, write, batch);
    // A refused write leaves the earlier notes as they were, so they match what the batch has
    // accepted.
    if (result == ResultCode::Success) {
        const std::lock_guard lock(batchesMutex_);
        batches_[*batch] = seen;
    }
    return result;
}

// Reads and erases under one lock, so a batch's notes are handed out once; nullopt means the batch
// wrote neither setting.
std::optional<SolenoidCycleParamsDeviceFeature::BatchCycles> SolenoidCycleParamsDeviceFeature::TakeBatch(
    std::int32_t batch) {
    const std::lock_guard lock(batchesMutex_);
    const auto found = batches_.find(batch);
    if (found == batches_.end()) {
        return std::nullopt;
    }
    const BatchCycles taken = found->second;
    batches_.erase(found);
    return taken;
}

ResultCode SolenoidCycleParamsDeviceFeature::CompleteBatchUpdate(std::int32_t batch) {
    // Taken before the engine runs, so the notes are gone even when completion fails.
    const std::optional<BatchCycles> seen = TakeBatch(batch);
    // The count remembered belongs to the record this batch sends, not to
    // one another thread sets in between.
    const SendLock::Held held(GetSendLock());
    const ResultCode result = ParameterFeature::CompleteBatchUpdate(batch);
    // Other outcomes need nothing more: a non-zero count in the record is remembered by
    // AfterStore.
    if (result != ResultCode::Success || !seen || !seen->continuous.value_or(false) ||
        seen->cycles.value_or(0) == 0) {
        return result;
    }
    // Continuous with a count: the count is the one continuous false will
    // restore, shown as the count while cycling without end.
    UnderCacheLock([this, cycles = *seen->cycles] {
        // Set here because the record sent holds a count of 0, which AfterStore skips.
        rememberedCycles_ = cycles;
        ZORV_Value shown{};
        shown.integerValue = cycles;
        GetSettingsManager().UpdateSettingValue(Keys::NumberOfCycles, shown);
    });
    return result;
}

void SolenoidCycleParamsDeviceFeature::AbandonBatchUpdate(std::int32_t batch) {
    // The notes are dropped unused, so a later batch with the same number starts empty.
    static_cast<void>(TakeBatch(batch));
    ParameterFeature::AbandonBatchUpdate(batch);
}

void SolenoidCycleParamsDeviceFeature::AfterStore(ParamsIndex, std::span<const std::byte> record) {
    // Storing 5 and then 0 leaves 5 remembered. The field is assigned directly since the caller
    // already holds the cache lock.
    if (const std::uint32_t cycles = FromBytes(record).numberOfCycles; cycles != 0) {
        rememberedCycles_ = cycles;
    }
}

}  // namespace Corvelin::MotionControl::Devices::Features
