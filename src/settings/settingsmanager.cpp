/*
 * Stores the system settings as text under lower-case names and serves them as text or numbers.
 * The constructor fixes the set of names and their defaults; Start and UpdateSystemSettings then
 * lay a settings text over the current values through ApplySettingsText, which reads it as JSON
 * or, failing that, as name=value lines. Both paths check whole-number settings against their
 * range before SetValue stores anything, and collect a sentence for each refusal. Start keeps
 * those sentences for TakeStartWarnings, while an update drops them. The settings and the warnings
 * share one lock; environment reads have their own.
 */
#include "settings/settingsmanager.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/semistructuredconstants.h"
#include "settings/settingnames.h"
#include "threading/lockguard.h"
#include "utilities/escapedandquoted.h"
#include "utilities/jsonreader.h"
#include "utilities/jsonvalue.h"
#include "utilities/jsonwriter.h"

namespace Corvelin::MotionControl::Settings {

SettingsManager::SettingsManager() {
    for (const auto& [name, defaultText] : KnownSettings) {
        // Names are lowered here and again at each lookup, which is what makes them match
        // regardless of case.
        settings_.emplace(stringUtilities_.GetLowercaseEquivalent(std::string(name)), std::string(defaultText));
    }
    for (const auto& [name, range] : WholeNumberSettings) {
        // The spelling from settingnames.h is kept beside the range because the key has lost its
        // capitals and Refusal shows the name to the user.
        wholeNumberRanges_.emplace(stringUtilities_.GetLowercaseEquivalent(std::string(name)),
                                   std::make_pair(std::string(name), range));
    }
}

SettingsManager::~SettingsManager() { Stop(); }

void SettingsManager::GetEnvVar(const std::string& name, std::string& value, const std::string& defaultValue) const {
    Threading::LockGuard lock(environmentMutex_);
    const char* text = std::getenv(name.c_str());
    // The text is copied while the lock is held, since the pointer from getenv may be invalidated
    // by a later change to the environment.
    value = text != nullptr ? std::string(text) : defaultValue;
}

void SettingsManager::Initialize(const std::string& settingsText) {
    Threading::LockGuard lock(settingsMutex_);
    settingsText_ = settingsText;
}

void SettingsManager::Start() {
    // ApplySettingsText and SetValue lock the same mutex again on this thread, so settingsMutex_
    // has to be one that its holder can lock repeatedly.
    Threading::LockGuard lock(settingsMutex_);
    std::vector<std::string> refusals;
    IgnoreResult(ApplySettingsText(settingsText_, refusals),
                 "the start-up text applies what it can; a member it cannot apply keeps its value, and a "
                 "refused value is reported through TakeStartWarnings");
    // Replaces the list, so warnings of an earlier Start that were not taken are gone.
    startWarnings_ = std::move(refusals);
}

void SettingsManager::Stop() {}

ResultCode SettingsManager::UpdateSystemSettings(const std::string& settingsText) {
    // The caller hears InvalidArgument, as for an unknown name; an update
    // logs nothing.
    std::vector<std::string> refusals;
    return ApplySettingsText(settingsText, refusals);
}

std::vector<std::string> SettingsManager::TakeStartWarnings() {
    Threading::LockGuard lock(settingsMutex_);
    // Leaves an empty list behind, so a second call returns nothing until Start runs again.
    return std::exchange(startWarnings_, {});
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
    // Read into a local first, so the caller's value stays untouched when the name is unknown or
    // the text is no number.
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
    // Settings are kept as text and converted at each read, so asking for a text setting such as
    // logging.interval's neighbour logging.fileOutput.format as a number gives false.
    return GetSetting(name, text) && stringUtilities_.ConvertToLong(text, value);
}

ResultCode SettingsManager::ApplySettingsText(const std::string& settingsText, std::vector<std::string>& refusals) {
    // One text is applied as a whole before a reader sees any of it.
    Threading::LockGuard lock(settingsMutex_);
    const Utilities::JsonReader reader(jsonDocumentCapacity_);
    Utilities::JsonValue document;
    if (reader.Parse(settingsText, document) == Utilities::JsonReadStatus::Ok) {
        return ApplyJson(document, refusals);
    }
    // Whatever is not JSON (including the empty text and a document too
    // large for the pool) is read as name=value lines.
    return ApplyLines(settingsText, refusals);
}

ResultCode SettingsManager::ApplyJson(const Utilities::JsonValue& document, std::vector<std::string>& refusals) {
    // Text that parses as JSON but is no object, such as a bare 5, is refused here and is not
    // tried as lines.
    if (!document.IsObject()) {
        return ResultCode::InvalidArgument;
    }
    ResultCode result = ResultCode::Success;
    for (const auto& member : document.Members()) {
        // Stays empty when the member has no usable text: a null, a fraction, or an integer
        // outside 32 bits such as 3000000000.
        std::optional<std::string> value;
        switch (member.value.Kind()) {
        case Utilities::JsonValueKind::Bool:
            value = *member.value.AsBool() ? stringUtilities_.GetTrueString() : stringUtilities_.GetFalseString();
            break;
        case Utilities::JsonValueKind::Integer:
            if (const auto number = member.value.AsInt64();
                number && *number >= std::numeric_limits<std::int32_t>::min() &&
                *number <= std::numeric_limits<std::int32_t>::max()) {
                // "-0" keeps its sign, so a setting that takes digits only
                // refuses it as it refuses every signed value.
                value = *number == 0 && member.value.IsWrittenWithMinus() ? std::string("-0")
                                                                          : std::to_string(*number);
            }
            break;
        case Utilities::JsonValueKind::String:
            value = std::string(*member.value.AsText());
            break;
        default:
            // Fractional numbers, null, arrays and objects carry no setting.
            break;
        }
        // Null for a name that is not a whole-number setting; such a member goes straight to
        // SetValue.
        if (const WholeNumberRange* range = WholeNumberRangeOf(member.name)) {
            // A whole number is written as a number or in a string of
            // digits; true, false and every other kind are no number.
            const Utilities::JsonValueKind kind = member.value.Kind();
            const bool numberOrText =
                kind == Utilities::JsonValueKind::Integer || kind == Utilities::JsonValueKind::String;
            // The test for an empty value must come before the dereference. The JSON number -5
            // becomes "-5" and fails in TakesWholeNumber, because a sign is no digit.
            if (!numberOrText || !value || !TakesWholeNumber(*value, *range)) {
                std::string shown;
                if (kind == Utilities::JsonValueKind::String) {
                    shown = *member.value.AsText();
                } else if (kind == Utilities::JsonValueKind::Integer && value) {
                    shown = *value;
                } else {
                    // Covers what has no converted text to show, for example true, null or
                    // 3000000000, by writing the JSON value itself.
                    shown = Utilities::JsonWriter::CompactText(member.value);
                }
                refusals.push_back(Refusal(member.name, shown, *range));
                result = ResultCode::InvalidArgument;
                // Only this member is skipped; the setting keeps its value and the members after
                // it are still applied.
                continue;
            }
        }
        if (value && !SetValue(member.name, *value)) {
            result = ResultCode::InvalidArgument;
        }
    }
    return result;
}

ResultCode SettingsManager::ApplyLines(const std::string& settingsText, std::vector<std::string>& refusals) {
    std::vector<std::string> lines;
    stringUtilities_.Split(settingsText, SemiStructuredConstants::SettingsSeparator, lines);
    const std::size_t operatorLength = std::string_view(SemiStructuredConstants::AssignmentOperator).size();
    ResultCode result = ResultCode::Success;
    for (const auto& line : lines) {
        // The first operator splits the line, so "a=b=c" gives the name "a" and the value "b=c".
        const auto assignment = line.find(SemiStructuredConstants::AssignmentOperator);
        if (assignment == std::string::npos || assignment == 0) {
            // A malformed line ends the reading: lines before it stay applied, lines after it are
            // not looked at. A refused value or an unknown name further down only marks the result
            // and lets the loop go on.
            return ResultCode::InvalidArgument;
        }
        std::string name = line.substr(0, assignment);
        stringUtilities_.TrimWhitespace(name);
        // Catches a name made of blanks, as in "  =5", which the position test above lets through.
        if (name.empty()) {
            return ResultCode::InvalidArgument;
        }
        std::string value = line.substr(assignment + operatorLength);
        stringUtilities_.TrimWhitespace(value);
        if (const WholeNumberRange* range = WholeNumberRangeOf(name); range && !TakesWholeNumber(value, *range)) {
            refusals.push_back(Refusal(name, value, *range));
            result = ResultCode::InvalidArgument;
            continue;
        }
        if (!SetValue(name, value)) {
            result = ResultCode::InvalidArgument;
        }
    }
    return result;
}

const WholeNumberRange* SettingsManager::WholeNumberRangeOf(const std::string& name) const {
    const auto found = wholeNumberRanges_.find(stringUtilities_.GetLowercaseEquivalent(name));
    // The pointer leads into the map's own entry, so it is valid only as long as that entry;
    // callers do not own it.
    return found != wholeNumberRanges_.end() ? &found->second.second : nullptr;
}

bool SettingsManager::TakesWholeNumber(const std::string& text, const WholeNumberRange& range) const {
    // Digits only, so "", "-0", "+5" and "2.5" are refused before any conversion.
    if (text.empty() || !stringUtilities_.IsAllDigits(text)) {
        return false;
    }
    // The common rule reads a leading 0 as octal and stops at an 8 or a 9,
    // which would make "09" a 0.
    if (text.size() > 1 && text.front() == '0' && text.find_first_of("89") != std::string::npos) {
        return false;
    }
    std::int32_t number = 0;
    // The conversion must succeed before number means anything; both ends of the range are
    // accepted.
    return stringUtilities_.ConvertToLong(text, number) && number >= range.lowest && number <= range.highest;
}

// Builds the sentence for one refused value. For deviceDiscovery.interval at its default and the
// value -5, it says that -5 is not a whole number from 0 to 2147483647 and that the setting keeps
// 2500. The name must be a whole-number setting, since at() throws for others, and the caller must
// hold the settings lock because settings_ is read here without taking it.
std::string SettingsManager::Refusal(const std::string& name, const std::string& shown,
                                     const WholeNumberRange& range) const {
    const std::string lowered = stringUtilities_.GetLowercaseEquivalent(name);
    std::string kept;
    if (const auto found = settings_.find(lowered); found != settings_.end()) {
        kept = found->second;
    }
    return "Setting " + Utilities::EscapedAndQuoted(wholeNumberRanges_.at(lowered).first) +
           " was passed over: its value " + Utilities::EscapedAndQuoted(shown) + " is not a whole number from " +
           std::to_string(range.lowest) + " to " + std::to_string(range.highest) + ", so it keeps " + kept;
}

// Changes known settings only and returns false for other names, so a settings text cannot add
// one. The range is not tested here; a caller must do that first for a whole-number setting.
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
