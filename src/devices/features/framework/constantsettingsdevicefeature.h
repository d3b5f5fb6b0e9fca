#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/iloadparams.h"
#include "devices/features/framework/isettingsprovider.h"
#include "devices/features/framework/settingdefinition.h"
#include "devices/features/framework/settingsmanager.h"

namespace Corvelin::MotionControl::Devices::Features {

// A feature that publishes values fixed at construction (a product's
// constants) as read-only integer settings. Loading its parameters asks the
// controller nothing: it puts the values into the settings (raising 51 for
// each) and returns 0. Writing a setting gives 13; batches hold nothing.
//
// Application threads; nothing blocks. The settings manager guards the
// settings; the feature holds no lock of its own.
class ConstantSettingsDeviceFeature : public DeviceFeature, public ILoadParams, public ISettingsProvider {
public:
    // One setting and the value it shows.
    struct ConstantSetting {
        SettingDefinition definition;
        std::int64_t value = 0;
    };

    ~ConstantSettingsDeviceFeature() override;

    // Sends nothing and ignores the wait.
    ResultCode LoadParams(std::chrono::milliseconds wait) override;

    void AbandonBatchUpdate(std::int32_t batch) override;
    ResultCode CompleteBatchUpdate(std::int32_t batch) override;
    ResultCode GetSetting(const std::string& name, ZORV_Setting& setting, std::chrono::milliseconds wait) override;
    void GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const override;
    // Constants form no record: runs `read` at once.
    void ReadSettingStoresWhole(const std::function<void()>& read) const override;
    ResultCode SetSetting(const std::string& name, const ZORV_Value& value,
                          std::optional<std::int32_t> batch) override;

protected:
    // Creates the settings under the root names; each is made read-only.
    ConstantSettingsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                  std::shared_ptr<Protocol::Qel::IInitializeComms> command,
                                  const std::string& rootName, const std::string& rootDisplayName,
                                  std::vector<ConstantSetting> settings);

private:
    const std::vector<ConstantSetting> settings_;
    SettingsManager settingsManager_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
