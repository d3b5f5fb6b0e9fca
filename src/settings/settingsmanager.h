#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "utilities/resultcode.h"
#include "settings/igetenvvar.h"
#include "settings/igetsetting.h"
#include "settings/isettingsservice.h"
#include "utilities/jsonvalue.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Settings {

// The system-wide settings: a fixed set of names (settings/settingnames.h),
// each holding a text that starts as its default. A settings text, JSON object
// or name=value lines, changes the values; readers convert them. Also the one
// place that reads the process environment.
class SettingsManager final : public IGetEnvVar, public IGetSetting, public ISettingsService {
public:
    SettingsManager();
    ~SettingsManager() override;
    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

    // Reads the variable under the environment lock; value receives
    // defaultValue when the variable is not set.
    void GetEnvVar(const std::string& name, std::string& value, const std::string& defaultValue) const override;

    // Keeps the start-up text for Start; nothing is parsed yet.
    void Initialize(const std::string& settingsText) override;
    // Applies the kept text; the outcome is not reported.
    void Start() override;
    void Stop() override;
    ResultCode UpdateSystemSettings(const std::string& settingsText) override;

    bool GetSetting(const std::string& name, std::string& value) const override;
    bool GetSetting(const std::string& name, int& value) const override;
    bool GetSetting(const std::string& name, std::uint32_t& value) const override;
    bool GetSetting(const std::string& name, std::uint64_t& value) const override;

private:
    // A JSON object when the text parses as JSON, name=value lines otherwise.
    ResultCode ApplySettingsText(const std::string& settingsText);
    ResultCode ApplyJson(const Utilities::JsonValue& document);
    ResultCode ApplyLines(const std::string& settingsText);
    // Replaces the value of a known setting; false for an unknown name.
    bool SetValue(const std::string& name, const std::string& value);
    bool GetNumber(const std::string& name, std::int32_t& value) const;

    // Largest settings document, as the JSON seam estimates its size.
    const std::uint32_t jsonDocumentCapacity_ = 10240;
    mutable std::recursive_mutex environmentMutex_;
    std::string settingsText_;
    const Utilities::StringUtilities stringUtilities_;
    // Lower-case name -> value text; holds exactly the known settings.
    std::map<std::string, std::string> settings_;
    mutable std::recursive_mutex settingsMutex_;
};

}  // namespace Corvelin::MotionControl::Settings
