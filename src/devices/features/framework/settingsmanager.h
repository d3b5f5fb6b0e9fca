#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "devices/features/framework/isettingsmanager.h"
#include "devices/features/framework/settingdefinition.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Devices::Features {

// The named settings of one parameter feature (not the system settings of
// Corvelin::MotionControl::Settings).
//
// The feature embeds one manager, initialises it with itself, creates its
// settings (one per record field, from a table through CreateSettings or one
// at a time) and reports every record it caches through the Update
// operations. Each setting lives in a SettingStore that is shared with
// everyone who fetched it; stores are never removed.
//
// Two recursive mutexes guard the key map and the name map; registration
// takes them one after the other, never both. An update holds the key-map
// mutex while notification 51 is delivered, so a consumer may call back into
// this manager on the same thread. No mutex of the manager is held while it
// calls the feature's ILoadParams or IUpdateParams.
class SettingsManager : public ISettingsManager {
public:
    SettingsManager() = default;
    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

    std::string CombineSettingNamePaths(const std::vector<std::string>& parts) const override;
    std::string CombineSettingDisplayPaths(const std::vector<std::string>& parts) const override;

    void Initialize(ILoadParams& loadParams, INotificationProvider& notificationProvider,
                    IUpdateParams* updateParams) override;

    void CreateBooleanSetting(std::uint16_t key, const std::string& name, const std::string& displayName,
                              bool readOnly) override;
    void CreateFloatSetting(std::uint16_t key, const std::string& name, const std::string& displayName,
                            bool readOnly, ZORV_ScaleType scaleType, ZORV_Unit unit, bool hasMaximum, float maximum,
                            bool hasMinimum, float minimum) override;
    void CreateIntegerSetting(std::uint16_t key, const std::string& name, const std::string& displayName,
                              bool readOnly, const DiscreteValues& discreteValues, ZORV_ScaleType scaleType,
                              ZORV_Unit unit, bool hasMaximum, std::int64_t maximum, bool hasMinimum,
                              std::int64_t minimum) override;
    void CreateStringSetting(std::uint16_t key, const std::string& name, const std::string& displayName,
                             bool readOnly) override;

    ResultCode GetSetting(const std::string& name, ZORV_Setting& setting, std::chrono::milliseconds wait) override;
    void GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const override;
    std::shared_ptr<ISettingStore> GetSettingItem(const std::string& name) const override;
    ResultCode SetSetting(const std::string& name, const ZORV_Value& value,
                          std::optional<std::int32_t> batch) override;

    void UpdateBooleanSetting(std::uint16_t key, bool value) override;
    void UpdateFloatSetting(std::uint16_t key, float value) override;
    void UpdateIntegerSetting(std::uint16_t key, std::int64_t value) override;
    void UpdateStringSetting(std::uint16_t key, const std::string& value) override;

    // Creates one setting per row, in row order, named root + "." + leaf and
    // displayed as rootDisplay + "|" + leaf display, through the create
    // operation of the row's value type. Rows of an unknown value type are
    // skipped.
    void CreateSettings(const std::string& rootName, const std::string& rootDisplayName,
                        std::span<const SettingDefinition> definitions);

    // Stores `value` as the value of the setting `key`, read as the
    // setting's own type, and raises notification 51; the typed updates end
    // here. An unknown key is ignored.
    void UpdateSettingValue(std::uint16_t key, const ZORV_Value& value);

    // The parts joined with `separator`; an empty part adds no separator
    // before the first non-empty one ({"", "b"} gives "b", {"a", "", "c"}
    // gives "a..c"). No trimming, no case change.
    std::string CombineSettingPaths(const std::vector<std::string>& parts, const std::string& separator) const;
    // Registers a store under its key and its lower-cased name, replacing
    // any store registered there before. A null store is ignored.
    void AddSettingStore(const std::shared_ptr<ISettingStore>& store);
    // CreateIntegerSetting without the bounds test; `field` as in
    // SettingDefinition.
    void AddIntegerSetting(std::uint16_t key, const std::string& name, const std::string& displayName, bool readOnly,
                           const DiscreteValues& discreteValues, ZORV_ScaleType scaleType, ZORV_Unit unit,
                           bool hasMaximum, std::int64_t maximum, bool hasMinimum, std::int64_t minimum,
                           std::optional<RecordField> field = std::nullopt);
    // Raises notification 51 for a store with a non-empty name: param1
    // addresses a 128-byte block below 4 GiB holding the name (0 when no such
    // block can be had), param2 is 128. The block lives only for the call.
    void NotifySettingStoreChanged(const ISettingStore& store);

private:
    static constexpr unsigned NotificationNameBytes = 128;

    std::string nameSeparator_ = ".";
    std::string displaySeparator_ = "|";
    Utilities::StringUtilities stringUtilities_;

    ILoadParams* loadParams_ = nullptr;
    INotificationProvider* notificationProvider_ = nullptr;
    IUpdateParams* updateParams_ = nullptr;

    mutable std::recursive_mutex keyMapMutex_;
    std::map<std::uint16_t, std::shared_ptr<ISettingStore>> keyMap_;
    mutable std::recursive_mutex nameMapMutex_;
    std::map<std::string, std::shared_ptr<ISettingStore>> nameMap_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
