/*
 * Keeps the settings of one feature in two maps, one by numeric key and one by lower-cased name,
 * both pointing at the same shared stores. Creation turns table rows or single calls into stores
 * and registers them; names serve callers' reads and writes, keys serve values the feature
 * reports. A write goes out through the update interface and leaves the stored value alone; the
 * store changes when an Update operation reports a value, which also raises the notification.
 * Initialize has to run first for loads, writes and notifications to work.
 */
#include "devices/features/framework/settingsmanager.h"

#include <cstring>

#include "devices/features/framework/defaultinitialmaxwait.h"
#include "devices/features/framework/iloadparams.h"
#include "utilities/inotificationprovider.h"
#include "devices/features/framework/iupdateparams.h"
#include "devices/features/framework/settingstore.h"
#include "threading/lockguard.h"
#include "utilities/lowaddressblock.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

// A value whose bytes beyond its type's width are zero, so records copied
// out never carry stale bytes.
ZORV_Value ZeroSettingValue() {
    ZORV_Value value;
    std::memset(&value, 0, sizeof(value));
    return value;
}

ZORV_Value IntegerValue(std::int64_t integer) {
    ZORV_Value value = ZeroSettingValue();
    value.integerValue = integer;
    return value;
}

ZORV_Value FloatValue(float number) {
    ZORV_Value value = ZeroSettingValue();
    value.floatValue = number;
    return value;
}

}  // namespace

std::string SettingsManager::CombineSettingNamePaths(const std::vector<std::string>& parts) const {
    return CombineSettingPaths(parts, nameSeparator_);
}

std::string SettingsManager::CombineSettingDisplayPaths(const std::vector<std::string>& parts) const {
    return CombineSettingPaths(parts, displaySeparator_);
}

std::string SettingsManager::CombineSettingPaths(const std::vector<std::string>& parts,
                                                 const std::string& separator) const {
    std::string result;
    for (const std::string& part : parts) {
        if (!result.empty()) {
            result += separator;
        }
        result += part;
    }
    return result;
}

// Keeps plain pointers and owns none of the three objects, so they must outlive their use here.
// They are written without a lock, so this belongs before other threads use the manager. A null
// updateParams makes SetSetting answer Fail.
void SettingsManager::Initialize(ILoadParams& loadParams, INotificationProvider& notificationProvider,
                                 IUpdateParams* updateParams) {
    loadParams_ = &loadParams;
    notificationProvider_ = &notificationProvider;
    updateParams_ = updateParams;
}

void SettingsManager::CreateBooleanSetting(std::uint16_t key, const std::string& name, const std::string& displayName,
                                           bool readOnly) {
    // Both has-flags must stay false: RefusalOf turns down a value for a boolean or string setting
    // that carries a bound.
    AddSettingStore(std::make_shared<SettingStore>(key, ZORV_ValueType_Boolean, name, displayName, readOnly,
                                                   DiscreteValues{}, ZORV_ScaleType{0}, ZORV_Unit{0}, false,
                                                   ZeroSettingValue(), false, ZeroSettingValue()));
}

void SettingsManager::CreateFloatSetting(std::uint16_t key, const std::string& name, const std::string& displayName,
                                         bool readOnly, ZORV_ScaleType scaleType, ZORV_Unit unit, bool hasMaximum,
                                         float maximum, bool hasMinimum, float minimum) {
    // The bounds are stored even when their has-flags are false, so a reader has to look at the
    // flag before using the number.
    AddSettingStore(std::make_shared<SettingStore>(key, ZORV_ValueType_Float, name, displayName, readOnly,
                                                   DiscreteValues{}, scaleType, unit, hasMaximum, FloatValue(maximum),
                                                   hasMinimum, FloatValue(minimum)));
}

void SettingsManager::CreateIntegerSetting(std::uint16_t key, const std::string& name, const std::string& displayName,
                                           bool readOnly, const DiscreteValues& discreteValues,
                                           ZORV_ScaleType scaleType, ZORV_Unit unit, bool hasMaximum,
                                           std::int64_t maximum, bool hasMinimum, std::int64_t minimum) {
    // Compared whatever the has-flags say: a table with crossed bounds is a
    // definition fault, and such a setting is left out.
    if (maximum < minimum) {
        return;
    }
    AddIntegerSetting(key, name, displayName, readOnly, discreteValues, scaleType, unit, hasMaximum, maximum,
                      hasMinimum, minimum);
}

void SettingsManager::AddIntegerSetting(std::uint16_t key, const std::string& name, const std::string& displayName,
                                        bool readOnly, const DiscreteValues& discreteValues,
                                        ZORV_ScaleType scaleType, ZORV_Unit unit, bool hasMaximum,
                                        std::int64_t maximum, bool hasMinimum, std::int64_t minimum,
                                        std::optional<RecordField> field) {
    AddSettingStore(std::make_shared<SettingStore>(key, ZORV_ValueType_Integer, name, displayName, readOnly,
                                                   discreteValues, scaleType, unit, hasMaximum,
                                                   IntegerValue(maximum), hasMinimum, IntegerValue(minimum), field));
}

void SettingsManager::CreateStringSetting(std::uint16_t key, const std::string& name, const std::string& displayName,
                                          bool readOnly) {
    AddSettingStore(std::make_shared<SettingStore>(key, ZORV_ValueType_String, name, displayName, readOnly,
                                                   DiscreteValues{}, ZORV_ScaleType{0}, ZORV_Unit{0}, false,
                                                   ZeroSettingValue(), false, ZeroSettingValue()));
}

void SettingsManager::CreateSettings(const std::string& rootName, const std::string& rootDisplayName,
                                     std::span<const SettingDefinition> definitions) {
    for (const SettingDefinition& definition : definitions) {
        const std::string name = CombineSettingNamePaths({rootName, definition.name});
        const std::string displayName = CombineSettingDisplayPaths({rootDisplayName, definition.displayName});
        switch (definition.valueType) {
        case ZORV_ValueType_Integer:
            // An absent bound is carried as 0 with its has-flag false, and
            // only bounds that are both given can count as crossed.
            if (definition.minimum && definition.maximum && *definition.maximum < *definition.minimum) {
                // Leaves the switch, not the loop, so the rows after a crossed one are still
                // created.
                break;
            }
            // CreateIntegerSetting would not do here: a row with minimum 5 and no maximum arrives
            // as maximum 0, minimum 5, and its test 0 < 5 would drop the setting. It also has no
            // parameter for the record field.
            AddIntegerSetting(definition.key, name, displayName, definition.readOnly, definition.discreteValues,
                                 definition.scaleType, definition.unit, definition.maximum.has_value(),
                                 definition.maximum.value_or(0), definition.minimum.has_value(),
                                 definition.minimum.value_or(0), definition.field);
            break;
        case ZORV_ValueType_Boolean:
            CreateBooleanSetting(definition.key, name, displayName, definition.readOnly);
            break;
        case ZORV_ValueType_String:
            CreateStringSetting(definition.key, name, displayName, definition.readOnly);
            break;
        case ZORV_ValueType_Float:
            CreateFloatSetting(definition.key, name, displayName, definition.readOnly, definition.scaleType,
                               definition.unit, definition.floatMaximum.has_value(),
                               definition.floatMaximum.value_or(0.0f), definition.floatMinimum.has_value(),
                               definition.floatMinimum.value_or(0.0f));
            break;
        default:
            break;
        }
    }
}

void SettingsManager::AddSettingStore(const std::shared_ptr<ISettingStore>& store) {
    if (!store) {
        return;
    }
    {
        // The inner block releases the key map before the name map is locked, so no lock order
        // between the two arises here. In between, another thread can find the store by key but
        // not yet by name.
        Threading::LockGuard lock(keyMapMutex_);
        keyMap_[store->GetSettingKey()] = store;
    }
    // The name is read back from the store, not taken from the creator, so the map key matches the
    // text the store really holds.
    const std::string lowerCaseName = stringUtilities_.GetLowercaseEquivalent(store->GetName());
    Threading::LockGuard lock(nameMapMutex_);
    nameMap_[lowerCaseName] = store;
}

// Lookup ignores case because it lower-cases with the same helper as registration; changing one
// without the other would lose settings. The returned shared pointer keeps the store alive after
// the lock is gone. An unknown name gives null.
std::shared_ptr<ISettingStore> SettingsManager::GetSettingItem(const std::string& name) const {
    const std::string lowerCaseName = stringUtilities_.GetLowercaseEquivalent(name);
    Threading::LockGuard lock(nameMapMutex_);
    const auto found = nameMap_.find(lowerCaseName);
    return found != nameMap_.end() ? found->second : nullptr;
}

// Appends in ascending key order, the order of the map, and keeps what the caller's vector already
// holds.
void SettingsManager::GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const {
    Threading::LockGuard lock(keyMapMutex_);
    stores.reserve(stores.size() + keyMap_.size());
    for (const auto& [key, store] : keyMap_) {
        stores.push_back(store);
    }
}

ResultCode SettingsManager::GetSetting(const std::string& name, ZORV_Setting& setting,
                                       std::chrono::milliseconds wait) {
    // The name is looked up first, so an unknown one costs no load and leaves the caller's record
    // untouched. The lookup has released its mutex by the time LoadParams runs, so a load may
    // report values through the Update operations, even from another thread.
    const std::shared_ptr<ISettingStore> store = GetSettingItem(name);
    if (!store) {
        return ResultCode::InvalidArgument;
    }
    // Only a positive wait loads; whether the load worked shows in the
    // record's is-set flag.
    if (wait > std::chrono::milliseconds::zero() && loadParams_ != nullptr) {
        static_cast<void>(loadParams_->LoadParams(wait));
    }
    // Copied after the load, so values reported during it are included. The result is Success even
    // when no value was ever reported.
    store->GetSettingStruct(setting);
    return ResultCode::Success;
}

ResultCode SettingsManager::SetSetting(const std::string& name, const ZORV_Value& value,
                                       std::optional<std::int32_t> batch) {
    const std::shared_ptr<ISettingStore> store = GetSettingItem(name);
    // The value is judged before the read-only flag, so an unsuitable value for a read-only
    // setting gives InvalidArgument, not ItemIsReadOnly.
    if (!store || !store->TakesValue(value)) {
        return ResultCode::InvalidArgument;
    }
    if (store->IsReadOnly()) {
        return ResultCode::ItemIsReadOnly;
    }
    if (updateParams_ == nullptr) {
        return ResultCode::Fail;
    }
    const std::uint16_t key = store->GetSettingKey();
    const ResultCode result = updateParams_->UpdateParams(key, value, batch);
    // Every result but DataNotLoaded is final, success included; repeating the call after a
    // success would send the change twice.
    if (result != ResultCode::DataNotLoaded || loadParams_ == nullptr) {
        return result;
    }
    // The feature has no record to start from yet: load it once and retry.
    const ResultCode loaded = loadParams_->LoadParams(DefaultInitialMaxWait);
    if (loaded != ResultCode::Success) {
        return loaded;
    }
    // One retry and no loop: if the record is still missing, DataNotLoaded reaches the caller.
    return updateParams_->UpdateParams(key, value, batch);
}

// The Update operation has to match the type the setting was created with: nothing on this path
// compares them, and the store later reads the value as its own type.
void SettingsManager::UpdateBooleanSetting(std::uint16_t key, bool value) {
    ZORV_Value setting = ZeroSettingValue();
    setting.booleanValue = value ? 1 : 0;
    UpdateSettingValue(key, setting);
}

void SettingsManager::UpdateFloatSetting(std::uint16_t key, float value) {
    UpdateSettingValue(key, FloatValue(value));
}

void SettingsManager::UpdateIntegerSetting(std::uint16_t key, std::int64_t value) {
    UpdateSettingValue(key, IntegerValue(value));
}

void SettingsManager::UpdateStringSetting(std::uint16_t key, const std::string& value) {
    ZORV_Value setting = ZeroSettingValue();
    stringUtilities_.CopyString(setting.stringValue, value.c_str(), sizeof(setting.stringValue));
    UpdateSettingValue(key, setting);
}

// Takes values the feature reports, so it tests neither bounds nor the read-only flag, and it
// notifies even when the value is unchanged.
void SettingsManager::UpdateSettingValue(std::uint16_t key, const ZORV_Value& value) {
    Threading::LockGuard lock(keyMapMutex_);
    const auto found = keyMap_.find(key);
    if (found == keyMap_.end()) {
        return;
    }
    // The value goes in before the notification, so a consumer that reads the setting back from
    // its callback sees the new one. Other threads that need the key map wait until the callback
    // returns.
    found->second->SetSettingValue(value);
    NotifySettingStoreChanged(*found->second);
}

void SettingsManager::NotifySettingStoreChanged(const ISettingStore& store) {
    char name[NotificationNameBytes] = {};
    // Before Initialize, or with an empty name, there is no notification, but UpdateSettingValue
    // has already stored the value.
    if (notificationProvider_ == nullptr || !store.CopyName(name, NotificationNameBytes)) {
        return;
    }
    // param1 is 32 bits wide, so the name is handed over in a block that
    // lies below 4 GiB.
    const Utilities::LowAddressBlock block(name, sizeof(name));
    notificationProvider_->Notify(ZORV_NotificationId_SettingChanged, block.GetAddress32(), NotificationNameBytes);
}

}  // namespace Corvelin::MotionControl::Devices::Features
