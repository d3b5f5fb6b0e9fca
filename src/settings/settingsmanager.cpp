#include "settings/settingsmanager.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "settings/semistructuredconstants.h"
#include "settings/settingnames.h"
#include "threading/lockguard.h"
#include "utilities/jsonreader.h"
#include "utilities/jsonvalue.h"

namespace Corvelin::MotionControl::Settings {

SettingsManager::SettingsManager() {
    for (const auto& [name, defaultText] : KnownSettings) {
        settings_.emplace(stringUtilities_.GetLowercaseEquivalent(std::string(name)), std::string(defaultText));
    }
}

SettingsManager::~SettingsManager() { Stop(); }

void SettingsManager::GetEnvVar(const std::string& name, std::string& value, const std::string& defaultValue) const {
    Threading::LockGuard lock(environmentMutex_);
    const char* text = std::getenv(name.c_str());
    value = text != nullptr ? std::string(text) : defaultValue;
}

void SettingsManager::Initialize(const std::string& settingsText) {
    Threading::LockGuard lock(settingsMutex_);
    settingsText_ = settingsText;
}

void SettingsManager::Start() {
    Threading::LockGuard lock(settingsMutex_);
    IgnoreResult(ApplySettingsText(settingsText_),
                 "the start-up text applies what it can; a member it cannot apply keeps its default");
}

void SettingsManager::Stop() {}

ResultCode SettingsManager::UpdateSystemSettings(const std::string& settingsText) {
    return ApplySettingsText(settingsText);
}

bool SettingsManager::GetSetting(const std::string& name, std::string& value) const {
    Threading::LockGuard lock(settingsMutex_);
    const auto found = settings_.find(stringUtilities_.GetLowercaseEquivalent(name));
    if (found == settings_.end()) {
        return false;
    }
    value = found->second;
    return true;
}

bool SettingsManager::GetSetting(const std::string& name, int& value) const {
    std::int32_t number = 0;
    if (!GetNumber(name, number)) {
        return false;
    }
    value = number;
    return true;
}

bool SettingsManager::GetSetting(const std::string& name, std::uint32_t& value) const {
    std::int32_t number = 0;
    if (!GetNumber(name, number)) {
        return false;
    }
    // Digits only, so never negative.
    value = static_cast<std::uint32_t>(number);
    return true;
}

bool SettingsManager::GetSetting(const std::string& name, std::uint64_t& value) const {
    std::int32_t number = 0;
    if (!GetNumber(name, number)) {
        return false;
    }
    value = static_cast<std::uint64_t>(number);
    return true;
}

bool SettingsManager::GetNumber(const std::string& name, std::int32_t& value) const {
    std::string text;
    return GetSetting(name, text) && stringUtilities_.ConvertToLong(text, value);
}

ResultCode SettingsManager::ApplySettingsText(const std::string& settingsText) {
    // One text is applied as a whole before a reader sees any of it.
    Threading::LockGuard lock(settingsMutex_);
    const Utilities::JsonReader reader(jsonDocumentCapacity_);
    Utilities::JsonValue document;
    if (reader.Parse(settingsText, document) == Utilities::JsonReadStatus::Ok) {
        return ApplyJson(document);
    }
    // Whatever is not JSON (including the empty text and a document too
    // large for the pool) is read as name=value lines.
    return ApplyLines(settingsText);
}

ResultCode SettingsManager::ApplyJson(const Utilities::JsonValue& document) {
    if (!document.IsObject()) {
        return ResultCode::InvalidArgument;
    }
    ResultCode result = ResultCode::Success;
    for (const auto& member : document.Members()) {
        std::optional<std::string> value;
        switch (member.value.Kind()) {
        case Utilities::JsonValueKind::Bool:
            value = *member.value.AsBool() ? stringUtilities_.GetTrueString() : stringUtilities_.GetFalseString();
            break;
        case Utilities::JsonValueKind::Integer:
            if (const auto number = member.value.AsInt64();
                number && *number >= std::numeric_limits<std::int32_t>::min() &&
                *number <= std::numeric_limits<std::int32_t>::max()) {
                value = std::to_string(*number);
            }
            break;
        case Utilities::JsonValueKind::String:
            value = std::string(*member.value.AsText());
            break;
        default:
            // Fractional numbers, null, arrays and objects carry no setting.
            break;
        }
        if (value && !SetValue(member.name, *value)) {
            result = ResultCode::InvalidArgument;
        }
    }
    return result;
}

ResultCode SettingsManager::ApplyLines(const std::string& settingsText) {
    std::vector<std::string> lines;
    stringUtilities_.Split(settingsText, SemiStructuredConstants::SettingsSeparator, lines);
    const std::size_t operatorLength = std::string_view(SemiStructuredConstants::AssignmentOperator).size();
    ResultCode result = ResultCode::Success;
    for (const auto& line : lines) {
        const auto assignment = line.find(SemiStructuredConstants::AssignmentOperator);
        if (assignment == std::string::npos || assignment == 0) {
            return ResultCode::InvalidArgument;
        }
        std::string name = line.substr(0, assignment);
        stringUtilities_.TrimWhitespace(name);
        if (name.empty()) {
            return ResultCode::InvalidArgument;
        }
        std::string value = line.substr(assignment + operatorLength);
        stringUtilities_.TrimWhitespace(value);
        if (!SetValue(name, value)) {
            result = ResultCode::InvalidArgument;
        }
    }
    return result;
}

bool SettingsManager::SetValue(const std::string& name, const std::string& value) {
    Threading::LockGuard lock(settingsMutex_);
    const auto found = settings_.find(stringUtilities_.GetLowercaseEquivalent(name));
    if (found == settings_.end()) {
        return false;
    }
    found->second = value;
    return true;
}

}  // namespace Corvelin::MotionControl::Settings
