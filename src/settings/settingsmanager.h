#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "utilities/resultcode.h"
#include "settings/igetenvvar.h"
#include "settings/igetsetting.h"
#include "settings/isettingsservice.h"
#include "settings/settingnames.h"
#include "utilities/jsonvalue.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Settings {

// The system-wide settings: a fixed set of names (settings/settingnames.h),
// each holding a text that starts as its default. A settings text, JSON object
// or name=value lines, changes the values; readers convert them. A setting
// read as a whole number takes only a whole number in its range
// (WholeNumberSettings): any other value is refused for that setting, which
// keeps its value, as an unknown name is refused. Also the one place that
// reads the process environment.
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
    // Applies the kept text; the outcome is not reported, but every value
    // passed over is kept for TakeStartWarnings.
    void Start() override;
    void Stop() override;
    ResultCode UpdateSystemSettings(const std::string& settingsText) override;
    std::vector<std::string> TakeStartWarnings() override;

    bool GetSetting(const std::string& name, std::string& value) const override;
    bool GetSetting(const std::string& name, int& value) const override;
    bool GetSetting(const std::string& name, std::uint32_t& value) const override;
    bool GetSetting(const std::string& name, std::uint64_t& value) const override;

private:
    // A JSON object when the text parses as JSON, name=value lines otherwise.
    // Each value refused by its setting's range adds a Warning sentence to
    // `refusals`.
    ResultCode ApplySettingsText(const std::string& settingsText, std::vector<std::string>& refusals);
    ResultCode ApplyJson(const Utilities::JsonValue& document, std::vector<std::string>& refusals);
    ResultCode ApplyLines(const std::string& settingsText, std::vector<std::string>& refusals);
    // The range of a setting read as a whole number; null for any other name.
    const WholeNumberRange* WholeNumberRangeOf(const std::string& name) const;
    // Whether `text` is a whole number the range takes, read by the common
    // rule (digits only, a leading 0 meaning octal) and wholly: "08" is no
    // octal number, so it is refused rather than read as 0.
    bool TakesWholeNumber(const std::string& text, const WholeNumberRange& range) const;
    // The Warning sentence for a value `shown` (as the caller wrote it)
    // refused by the setting `name`.
    std::string Refusal(const std::string& name, const std::string& shown, const WholeNumberRange& range) const;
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
    // Lower-case name -> (name as published, range) of the whole-number settings.
    std::map<std::string, std::pair<std::string, WholeNumberRange>> wholeNumberRanges_;
    // What the last Start passed over, until TakeStartWarnings.
    std::vector<std::string> startWarnings_;
    mutable std::recursive_mutex settingsMutex_;
};

}  // namespace Corvelin::MotionControl::Settings
