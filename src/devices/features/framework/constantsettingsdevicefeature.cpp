/*
 * Serves a fixed list of integer constants through the same settings interface that changeable
 * parameters use. The constructor keeps the list and creates one setting per entry in the settings
 * manager; LoadParams later copies the values across. Reads, writes and store listings go straight
 * to the manager, while the batch calls have nothing to do because no change is ever held here.
 */
#include "devices/features/framework/constantsettingsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

ConstantSettingsDeviceFeature::ConstantSettingsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IInitializeComms> command,
    const std::string& rootName, const std::string& rootDisplayName, std::vector<ConstantSetting> settings)
    : DeviceFeature(std::move(requiredFirmwareVersion), {}, std::move(command)), settings_(std::move(settings)) {
    settingsManager_.Initialize(*this, *this, nullptr);
    std::vector<SettingDefinition> definitions;
    definitions.reserve(settings_.size());
    // Loops over the member, not the parameter: settings was moved from in the initializer list
    // and can no longer be relied on for its entries.
    for (const ConstantSetting& setting : settings_) {
        definitions.push_back(setting.definition);
        // Only the copy handed to the manager is marked. The key is unchanged, so LoadParams can
        // still address the setting by the key kept in settings_.
        definitions.back().readOnly = true;
    }
    settingsManager_.CreateSettings(rootName, rootDisplayName, definitions);
}

ConstantSettingsDeviceFeature::~ConstantSettingsDeviceFeature() = default;

ResultCode ConstantSettingsDeviceFeature::LoadParams(std::chrono::milliseconds) {
    for (const ConstantSetting& setting : settings_) {
        settingsManager_.UpdateIntegerSetting(setting.definition.key, setting.value);
    }
    return ResultCode::Success;
}

void ConstantSettingsDeviceFeature::AbandonBatchUpdate(std::int32_t) {}

ResultCode ConstantSettingsDeviceFeature::CompleteBatchUpdate(std::int32_t) { return ResultCode::Success; }

ResultCode ConstantSettingsDeviceFeature::GetSetting(const std::string& name, ZORV_Setting& setting,
                                                     std::chrono::milliseconds wait) {
    return settingsManager_.GetSetting(name, setting, wait);
}

void ConstantSettingsDeviceFeature::GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const {
    settingsManager_.GetSettingStores(stores);
}

void ConstantSettingsDeviceFeature::ReadSettingStoresWhole(const std::function<void()>& read) const { read(); }

ResultCode ConstantSettingsDeviceFeature::SetSetting(const std::string& name, const ZORV_Value& value,
                                                     std::optional<std::int32_t> batch) {
    return settingsManager_.SetSetting(name, value, batch);
}

}  // namespace Corvelin::MotionControl::Devices::Features
