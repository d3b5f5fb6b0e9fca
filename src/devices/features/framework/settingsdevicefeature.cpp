/*
 * Routes reads and writes of named settings to the provider that registered them, and turns the
 * whole set of settings into text and back. Registration fills a list, an exact-name map and two
 * lower-case maps; later calls copy what they need from these under a short lock and then call
 * providers and stores with no lock held. Both exports start from the snapshot that ReadForExport
 * takes and filter it by the same two checks. Single writes and imports share FindSetting and
 * WriteSetting, which hand a Refusal outward for the public method to log once. An import also
 * collects the providers it reaches, then completes its batch on them or, after a failure,
 * abandons it.
 */
#include "devices/features/framework/settingsdevicefeature.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "devices/features/framework/settingstore.h"
#include "settings/semistructuredconstants.h"
#include "threading/lockguard.h"
#include "utilities/escapedandquoted.h"
#include "utilities/jsonreader.h"
#include "utilities/jsonvalue.h"
#include "utilities/jsonwriter.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace SemiStructured = Settings::SemiStructuredConstants;

// Settings are read for their type only; nothing is loaded.
constexpr std::chrono::milliseconds NoWait{0};

// Longest text a string setting takes; the value holds a terminator too.
constexpr std::size_t MaximumStringLength = sizeof(ZORV_Value::stringValue) - 1;

// Clears the whole value, so that whichever member is filled afterwards, the bytes around it are
// zero and not indeterminate. Both parsers start from this before they convert a text.
ZORV_Value ZeroValue() {
    ZORV_Value value;
    std::memset(&value, 0, sizeof(value));
    return value;
}

// A string value's characters up to its terminator, never past the field.
std::string StringOf(const ZORV_Value& value) {
    // strnlen stops at the field's size, so a field filled to its last byte without a terminator
    // gives all its characters and no read beyond them.
    return std::string(value.stringValue, strnlen(value.stringValue, sizeof(value.stringValue)));
}

// White space at either end of a text that the name=value form would trim
// away on import.
bool HasOuterWhiteSpace(const std::string& text) {
    constexpr const char* WhiteSpace = " \t\n\v\f\r";
    // The empty test comes first because front() and back() are undefined on an empty string.
    // strchr would also match a NUL character, its own terminator, but a text from StringOf holds
    // none.
    return !text.empty() && (std::strchr(WhiteSpace, text.front()) != nullptr ||
                             std::strchr(WhiteSpace, text.back()) != nullptr);
}

// What a JSON value is, as a refusal names it.
std::string JsonKindOf(const Utilities::JsonValue& json) {
    switch (json.Kind()) {
    case Utilities::JsonValueKind::Null:
        return "null";
    case Utilities::JsonValueKind::Bool:
        return "true or false";
    case Utilities::JsonValueKind::Integer:
        return "an integer";
    case Utilities::JsonValueKind::Fractional:
        return "a fractional number";
    case Utilities::JsonValueKind::String:
        return "a text";
    case Utilities::JsonValueKind::Array:
        return "an array";
    case Utilities::JsonValueKind::Object:
        return "an object";
    }
    // Reached only by a kind outside the cases above. With no default label, a compiler can warn
    // when a new kind is added without a name here.
    return "of no kind";
}

// What a setting of the type takes, as a refusal names it.
std::string TakenKindOf(ZORV_ValueType valueType) {
    switch (valueType) {
    case ZORV_ValueType_Integer:
        return "an integer";
    case ZORV_ValueType_Boolean:
        return "true or false";
    case ZORV_ValueType_String:
        return "a text";
    case ZORV_ValueType_Float:
        return "a number";
    default:
        return "a value of its type";
    }
}

// A number as refusals show it: nine significant digits.
std::string DescribeNumber(double number) {
    // The longest result, such as -1.23456789e-308, has 16 characters and fits with room to spare.
    // A value of 1e39 shows as 1e+39.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", number);
    return text;
}

// Shared by both ways a look-up can fail in FindSetting, so the log reads the same whether no
// provider is mapped to the name or the provider itself rejects it.
constexpr const char* NoSuchSetting = "the device has no setting of that name.";

// Whether a stored setting belongs in an export.
bool IsExported(const ISettingStore& store, bool isValueSet, bool includeReadOnlyItems) {
    // A setting without a value stays out even when read-only items are asked for: the flag widens
    // the choice among set values only.
    return isValueSet && (includeReadOnlyItems || !store.IsReadOnly());
}

}  // namespace

SettingsDeviceFeature::SettingsDeviceFeature(std::shared_ptr<Logging::IAddTextToLog> logger)
    : logger_(std::move(logger)) {}

// ---- Registration -----------------------------------------------------------

void SettingsDeviceFeature::RegisterSettingsProviders(const std::vector<ISettingsProvider*>& providers) {
    // One vector serves all providers and is cleared before each, so that no store left from the
    // previous provider can be registered again under the next one.
    std::vector<std::shared_ptr<ISettingStore>> stores;
    for (ISettingsProvider* provider : providers) {
        if (provider == nullptr) {
            continue;
        }
        stores.clear();
        provider->GetSettingStores(stores);
        for (const std::shared_ptr<ISettingStore>& store : stores) {
            if (!store) {
                continue;
            }
            // The name is read once, so the exact-name map and the lower-case maps are keyed from
            // the same text. The three locks below are taken one after the other and not nested; a
            // concurrent reader may therefore find a setting in the list a moment before it can be
            // found by name.
            const std::string name = store->GetName();
            {
                Threading::LockGuard lock(storeListMutex_);
                // The list keeps repeated names while the maps do not: two stores of one name
                // count as two in GetSettingCount, but an export, which reads the exact-name map,
                // shows one.
                storeList_.push_back(ProvidedStore{store, provider});
            }
            {
                Threading::LockGuard lock(storeMapMutex_);
                storeMap_[name] = ProvidedStore{store, provider};
            }
            // An unnamed store is kept out of the lower-case maps, so a look-up of the empty name
            // through GetSettingProvider finds nothing.
            if (!name.empty()) {
                const std::string lowerCaseName = stringUtilities_.GetLowercaseEquivalent(name);
                Threading::LockGuard lock(providerMapMutex_);
                // Names that differ only in case, such as "Speed" and "SPEED", share one entry
                // here, and the later registration wins. Provider and store are replaced under one
                // lock, so a look-up cannot pair the provider of one with the store of the other
                // once both have been written.
                providerMap_[lowerCaseName] = provider;
                storeByLowerCaseName_[lowerCaseName] = store;
            }
        }
    }
}

// Name look-ups are emptied first, the list last, with one lock held at a time. The providers are
// held as plain pointers and not owned, so they must stay alive until this has run and calls
// already using them have ended. Stores are shared, so a call that has copied one can finish with
// it.
void SettingsDeviceFeature::UnregisterAllSettingsProviders() {
    {
        Threading::LockGuard lock(providerMapMutex_);
        providerMap_.clear();
        storeByLowerCaseName_.clear();
    }
    {
        Threading::LockGuard lock(storeMapMutex_);
        storeMap_.clear();
    }
    Threading::LockGuard lock(storeListMutex_);
    storeList_.clear();
}

// Gives a pointer that is used after the lock is released; the mutex protects the map, not the
// provider's lifetime. Null means that no provider is mapped to the name, whatever its case.
ISettingsProvider* SettingsDeviceFeature::GetSettingProvider(const std::string& name) const {
    const std::string lowerCaseName = stringUtilities_.GetLowercaseEquivalent(name);
    Threading::LockGuard lock(providerMapMutex_);
    const auto found = providerMap_.find(lowerCaseName);
    return found != providerMap_.end() ? found->second : nullptr;
}

// ---- Single settings --------------------------------------------------------

ResultCode SettingsDeviceFeature::GetSetting(const std::string& name, ZORV_Setting& setting,
                                             std::chrono::milliseconds wait) {
    ISettingsProvider* provider = GetSettingProvider(name);
    if (provider == nullptr) {
        return ResultCode::InvalidArgument;
    }
    // The name is passed on as the caller wrote it, not in lower case, and the caller's wait
    // applies here, unlike the look-ups through FindSetting.
    return provider->GetSetting(name, setting, wait);
}

// Looks the setting up first because the write needs its type for the checks and the messages. A
// result can be a failure while the refusal stays empty, as when the provider reports some other
// error; the code is then returned without a Warning.
ResultCode SettingsDeviceFeature::SetSetting(const std::string& name, const ZORV_Value& value,
                                             std::optional<std::int32_t> batch) {
    std::optional<Refusal> refusal;
    ISettingsProvider* provider = nullptr;
    ZORV_Setting setting;
    ResultCode result = FindSetting(name, provider, setting, refusal);
    if (result == ResultCode::Success) {
        result = WriteSetting(*provider, name, setting.valueType, value, batch, refusal);
    }
    if (refusal) {
        LogRefusal(*refusal, false);
    }
    return result;
}

// Fills the refusal and returns its code in one step, so a caller can end with "return
// Refuse(...)". It does not log: the public methods do that once, after the helpers have returned.
ResultCode SettingsDeviceFeature::Refuse(std::optional<Refusal>& refusal, const std::string& setting,
                                         std::string reason, ResultCode code) {
    refusal = Refusal{setting, std::move(reason)};
    return code;
}

void SettingsDeviceFeature::LogRefusal(const Refusal& refusal, bool ofText) const {
    // An empty setting name marks a fault in the form of the text, which is why that case has a
    // wording without a name. It is tested only for imports; a single write shows its name even
    // when it is empty.
    if (!ofText) {
        Warn("Setting " + Utilities::EscapedAndQuoted(refusal.setting) + " was refused: " + refusal.reason);
    } else if (refusal.setting.empty()) {
        Warn("The settings text was refused as a whole: " + refusal.reason);
    } else {
        Warn("The settings text was refused as a whole at setting " + Utilities::EscapedAndQuoted(refusal.setting) +
             ": " + refusal.reason);
    }
}

// Gives the type that a conversion or a check needs, before anything is written. On an unknown
// name the provider is null or has rejected the name, so callers must stop on any result but
// Success and leave `provider` and `setting` unused.
ResultCode SettingsDeviceFeature::FindSetting(const std::string& name, ISettingsProvider*& provider,
                                              ZORV_Setting& setting, std::optional<Refusal>& refusal) const {
    provider = GetSettingProvider(name);
    if (provider == nullptr) {
        return Refuse(refusal, name, NoSuchSetting);
    }
    const ResultCode found = provider->GetSetting(name, setting, NoWait);
    // InvalidArgument from the provider is taken to mean an unknown name and becomes a refusal.
    // Other failures pass through with no refusal set, so they are not logged as one.
    return found == ResultCode::InvalidArgument ? Refuse(refusal, name, NoSuchSetting) : found;
}

ResultCode SettingsDeviceFeature::WriteSetting(ISettingsProvider& provider, const std::string& name,
                                               ZORV_ValueType valueType, const ZORV_Value& value,
                                               std::optional<std::int32_t> batch, std::optional<Refusal>& refusal) {
    // What an export holds imports again: the setting's published range is
    // the limit (without one, the signed 32-bit range), and a value the field
    // would keep only part of is not the value given.
    std::shared_ptr<ISettingStore> store;
    {
        // The store is copied out under the lock, which keeps it alive through the check below
        // even if the settings are unregistered meanwhile, and lets the store and the provider be
        // called without the lock.
        Threading::LockGuard lock(providerMapMutex_);
        const auto found = storeByLowerCaseName_.find(stringUtilities_.GetLowercaseEquivalent(name));
        if (found != storeByLowerCaseName_.end()) {
            store = found->second;
        }
    }
    // The check runs only when the store agrees on the type the value was filled for. With no
    // store, or a different type, the decision is left to the provider.
    if (store && valueType == store->GetValueType()) {
        if (std::optional<std::string> why = store->RefusalOf(value)) {
            return Refuse(refusal, name, std::move(*why));
        }
    }
    // Reached only after the store has raised no objection. With a batch id the provider gets the
    // value as part of that batch; without one it is a single write.
    const ResultCode set = provider.SetSetting(name, value, batch);
    // Only these two codes count as refusals and get a reason; read-only keeps its own code, while
    // the other takes the default of Refuse, InvalidArgument. Further codes are returned as they
    // are, with nothing logged.
    if (set == ResultCode::ItemIsReadOnly) {
        return Refuse(refusal, name, "it is read-only.", set);
    }
    if (set == ResultCode::InvalidArgument) {
        return Refuse(refusal, name,
                      "its feature refused the value " + SettingStore::Describe(valueType, value) + ".");
    }
    return set;
}

ResultCode SettingsDeviceFeature::GetSettingCount(std::uint16_t& count) {
    Threading::LockGuard lock(storeListMutex_);
    // Clamped before the cast, which would otherwise wrap: 70000 settings would be reported as
    // 4464 instead of 65535.
    count = static_cast<std::uint16_t>(
        std::min<std::size_t>(storeList_.size(), std::numeric_limits<std::uint16_t>::max()));
    return ResultCode::Success;
}

ResultCode SettingsDeviceFeature::GetSettings(std::uint16_t sourceStartIndex, std::uint16_t numberOfItems,
                                              ZORV_Setting* destination, std::uint16_t& numberOfItemsCopied) {
    std::vector<ProvidedStore> stores;
    {
        Threading::LockGuard lock(storeListMutex_);
        const std::size_t total = storeList_.size();
        std::size_t count = 0;
        if (sourceStartIndex < total) {
            // With 10 settings, a start of 8 and 5 asked for, 2 are copied. The subtraction cannot
            // wrap because the start is known to be below the total; a start of 10 leaves the
            // count at 0, which still ends in Success.
            count = std::min<std::size_t>(total - sourceStartIndex, numberOfItems);
        }
        // A null destination is refused only when something would be written to it, so a request
        // for nothing may pass null.
        if (count > 0 && destination == nullptr) {
            numberOfItemsCopied = 0;
            return ResultCode::InvalidArgument;
        }
        // An iterator is formed only within the list: a start past its end
        // copies nothing.
        if (count > 0) {
            const auto first = storeList_.begin() + static_cast<std::ptrdiff_t>(sourceStartIndex);
            stores.assign(first, first + static_cast<std::ptrdiff_t>(count));
        }
    }
    // Items are read grouped by provider, yet each lands at its own index, so the destination
    // keeps the list's order. Both callbacks refer to local variables and must have run before
    // this method returns.
    ReadWhole(
        stores.size(), [&stores](std::size_t i) { return stores[i].provider; },
        [&stores, destination](std::size_t i) { stores[i].store->GetSettingStruct(destination[i]); });
    // The cast loses nothing, since the size is at most numberOfItems, itself a 16-bit count.
    numberOfItemsCopied = static_cast<std::uint16_t>(stores.size());
    return ResultCode::Success;
}

ResultCode SettingsDeviceFeature::GetSettingDiscreteValues(const std::string& name, std::string& text) {
    std::shared_ptr<ISettingStore> store;
    {
        // Uses the exact-name map, so case matters here. The store is copied out so that its
        // values are read after the lock is released, and `text` is left as it was when the name
        // is unknown.
        Threading::LockGuard lock(storeMapMutex_);
        const auto found = storeMap_.find(name);
        if (found == storeMap_.end()) {
            return ResultCode::InvalidArgument;
        }
        store = found->second.store;
    }
    DiscreteValues values;
    store->GetDiscreteValues(values);
    GetSettingDiscreteValuesAsJson(values, text);
    return ResultCode::Success;
}

void SettingsDeviceFeature::GetSettingDiscreteValuesAsJson(const DiscreteValues& values, std::string& text) const {
    // A display text that occurs twice keeps its first place and takes the
    // later, greater value.
    Utilities::JsonWriter writer;
    for (const auto& [value, displayText] : values) {
        writer.SetInteger(displayText, value);
    }
    text = writer.ToText(Utilities::JsonWriter::Ending::BraceAndLineFeed);
}

// ---- Export -----------------------------------------------------------------

void SettingsDeviceFeature::ReadWhole(std::size_t count,
                                      const std::function<ISettingsProvider*(std::size_t)>& providerOf,
                                      const std::function<void(std::size_t)>& read) {
    // Marks what has been read, so that each provider's items are taken in one pass. With
    // providers A, B, A the first pass reads 0 and 2 inside A's call, the second reads 1 inside
    // B's, and index 2 is then skipped.
    std::vector<bool> done(count, false);
    for (std::size_t first = 0; first < count; ++first) {
        if (done[first]) {
            continue;
        }
        ISettingsProvider* const provider = providerOf(first);
        const auto readProvider = [&] {
            // Starts at `first` because that is the provider's earliest unread item. Marking items
            // as they are read also means that running this callback a second time would read
            // nothing twice.
            for (std::size_t i = first; i < count; ++i) {
                if (!done[i] && providerOf(i) == provider) {
                    read(i);
                    done[i] = true;
                }
            }
        };
        // Without a provider there is no whole read to ask for, so the items are read directly.
        // Registration skips null providers, so the stores it adds do not take this branch.
        if (provider != nullptr) {
            provider->ReadSettingStoresWhole(readProvider);
        } else {
            readProvider();
        }
    }
}

// Works in two steps: names and stores are copied under the map's lock, then read with the lock
// released, since reading calls into providers. The copied stores stay alive even if the settings
// are unregistered between the steps.
std::vector<SettingsDeviceFeature::ExportedStore> SettingsDeviceFeature::ReadForExport() const {
    std::vector<ExportedStore> exported;
    {
        Threading::LockGuard lock(storeMapMutex_);
        exported.reserve(storeMap_.size());
        for (const auto& [name, source] : storeMap_) {
            exported.push_back(ExportedStore{name, source});
        }
    }
    ReadWhole(
        exported.size(), [&exported](std::size_t i) { return exported[i].source.provider; },
        [&exported](std::size_t i) {
            ExportedStore& entry = exported[i];
            // The flag and the value are read inside the same provider call, so they belong
            // together. Exports must use these copies and not ask the store again, or the value
            // could have changed in between.
            entry.isValueSet = entry.source.store->IsValueSet();
            entry.value = entry.source.store->GetValue();
        });
    return exported;
}

ResultCode SettingsDeviceFeature::GetSettings(std::string& text, ZORV_SettingStringFormat requiredFormat,
                                              bool includeReadOnlyItems) {
    // A format outside the two cases is refused before anything is read, and `text` keeps what it
    // held.
    switch (requiredFormat) {
    case ZORV_SettingStringFormat_SemiStructured:
        GetSettingsAsSemiStructured(text, includeReadOnlyItems);
        return ResultCode::Success;
    case ZORV_SettingStringFormat_Json:
        GetSettingsAsJson(text, includeReadOnlyItems);
        return ResultCode::Success;
    default:
        return ResultCode::InvalidArgument;
    }
}

void SettingsDeviceFeature::GetSettingsAsSemiStructured(std::string& text, bool includeReadOnlyItems) const {
    std::string out;
    // The temporary list lives until the loop ends, so `entry` and the store behind it remain
    // valid in the body.
    for (const ExportedStore& entry : ReadForExport()) {
        const ISettingStore& store = *entry.source.store;
        // This test comes before ExportsValue because it drops settings silently. In the other
        // order, a setting that was not wanted anyway could cause a Warning.
        if (!IsExported(store, entry.isValueSet, includeReadOnlyItems)) {
            continue;
        }
        const ZORV_Value& value = entry.value;
        if (!ExportsValue(store, value, LineExportName)) {
            continue;
        }
        std::string valueText;
        switch (store.GetValueType()) {
        case ZORV_ValueType_Integer:
            valueText = std::to_string(value.integerValue);
            break;
        case ZORV_ValueType_Boolean:
            valueText = value.booleanValue != 0 ? stringUtilities_.GetTrueString() : stringUtilities_.GetFalseString();
            break;
        case ZORV_ValueType_String:
            valueText = StringOf(value);
            // Checked in this form only: the line parser trims the value, so " a" would come back
            // as "a". JSON quotes its strings and keeps the blanks.
            if (HasOuterWhiteSpace(valueText)) {
                LeaveOutOfExport(store, LineExportName, "its text begins or ends with white space.");
                continue;
            }
            break;
        case ZORV_ValueType_Float:
            valueText = stringUtilities_.ConvertFloatToString(value.floatValue);
            break;
        default:
            // Moves on to the next setting, not just out of the switch. A plain break would write
            // a line with a name and an empty value for a type that has no text form.
            continue;
        }
        out += entry.name;
        out += SemiStructured::AssignmentOperator;
        out += valueText;
        out += SemiStructured::SettingsSeparator;
    }
    // The caller's text is replaced only once the whole export has been built.
    text = std::move(out);
}

bool SettingsDeviceFeature::ExportsValue(const ISettingStore& store, const ZORV_Value& value,
                                         std::string_view exportName) const {
    const ZORV_ValueType type = store.GetValueType();
    // Tested before TakesValue, so a text with a line break gets this more specific reason, and
    // one Warning at most is logged per setting. It applies to JSON too, although JSON could
    // escape the break.
    if (type == ZORV_ValueType_String && SettingStore::HasLineBreak(value)) {
        LeaveOutOfExport(store, exportName, "its text holds a line break.");
        return false;
    }
    // A controller may report, and a record setter send, what the setting
    // does not take; importing it would refuse the whole text.
    if (!store.TakesValue(value)) {
        LeaveOutOfExport(store, exportName,
                         "its value " + SettingStore::Describe(type, value) + " is outside what the setting takes.");
        return false;
    }
    return true;
}

void SettingsDeviceFeature::UseLogger(std::shared_ptr<Logging::IAddTextToLog> logger) {
    // Swaps the logger for later warnings. A Warn that has already copied the old logger may still
    // write to it; its shared pointer keeps that logger alive until then.
    std::lock_guard lock(loggerMutex_);
    logger_ = std::move(logger);
}

void SettingsDeviceFeature::LeaveOutOfExport(const ISettingStore& store, std::string_view exportName,
                                             const std::string& reason) const {
    // The view is turned into a string because std::string has no operator+ for a string_view in
    // the standards up to C++23.
    Warn("Setting \"" + store.GetName() + "\" was left out of the " + std::string(exportName) + " export: " + reason);
}

void SettingsDeviceFeature::Warn(const std::string& text) const {
    std::shared_ptr<Logging::IAddTextToLog> logger;
    {
        // This mutex is not recursive. Logging while it is held would lock up if the logger called
        // back into UseLogger or caused another Warning, so only the pointer is copied here.
        std::lock_guard lock(loggerMutex_);
        logger = logger_;
    }
    if (logger) {
        logger->LogLine(Logging::LogLevel::Warning, Logging::LogCategory::Internal, text);
    }
}

void SettingsDeviceFeature::GetSettingsAsJson(std::string& text, bool includeReadOnlyItems) const {
    // Every setting is written, however large the text grows: a fixed
    // document would silently drop the settings that do not fit.
    Utilities::JsonWriter writer;
    for (const ExportedStore& entry : ReadForExport()) {
        const ISettingStore& store = *entry.source.store;
        if (!IsExported(store, entry.isValueSet, includeReadOnlyItems)) {
            continue;
        }
        const ZORV_Value& value = entry.value;
        if (!ExportsValue(store, value, JsonExportName)) {
            continue;
        }
        switch (store.GetValueType()) {
        case ZORV_ValueType_Integer:
            writer.SetInteger(entry.name, value.integerValue);
            break;
        case ZORV_ValueType_Boolean:
            writer.SetBool(entry.name, value.booleanValue != 0);
            break;
        case ZORV_ValueType_String:
            writer.SetString(entry.name, StringOf(value));
            break;
        case ZORV_ValueType_Float:
            // Widening a float to a double is exact, so this step loses nothing; the import
            // narrows the number back to a float.
            writer.SetNumber(entry.name, static_cast<double>(value.floatValue));
            break;
        default:
            break;
        }
    }
    text = writer.ToText(Utilities::JsonWriter::Ending::BraceAndLineFeed);
}

// ---- Import -----------------------------------------------------------------

std::int32_t SettingsDeviceFeature::GenerateNewBatchIdentifier() {
    Threading::LockGuard lock(batchIdMutex_);
    // Compared before adding, so the signed id cannot overflow: after 2147483647 comes 1. The
    // member starts at the maximum, which makes 1 the first id handed out as well.
    currentBatchId_ = currentBatchId_ < MaximumBatchId ? currentBatchId_ + 1 : MinimumBatchId;
    return currentBatchId_;
}

ResultCode SettingsDeviceFeature::SetSettings(const std::string& text) {
    const std::int32_t batch = GenerateNewBatchIdentifier();
    ProviderList touched;

    ResultCode result = ResultCode::Success;
    std::optional<Refusal> refusal;
    Utilities::JsonValue document;
    // Every occurrence of a repeated name is judged and written in its place,
    // as the lines are: a refused value must refuse the text even when a
    // later occurrence of its name would be taken.
    const Utilities::JsonReader reader(Utilities::JsonPoolBytes, Utilities::JsonRepeatedNames::EveryOccurrence);
    // Whether the text parses as JSON decides the form, not whether it is an object. A text of [1]
    // is valid JSON, so it is refused by ParseJsonDoc and not tried as lines, while Speed=5 fails
    // to parse and goes to the line form.
    if (reader.Parse(text, document) == Utilities::JsonReadStatus::Ok) {
        result = ParseJsonDoc(document, batch, touched, refusal);
    } else {
        // Not JSON (or too large or deep for it): name=value lines.
        result = ParseSemiStructuredString(text, batch, touched, refusal);
    }
    if (refusal) {
        LogRefusal(*refusal, true);
    }

    // Completion starts only when the whole text has been accepted. Until then the touched
    // providers have been given values under this batch id and nothing more.
    if (result == ResultCode::Success) {
        result = CompleteBatchUpdate(touched, batch);
    }
    // Not an else of the step above, because a failed completion must end here too. Every touched
    // provider is then told to abandon, including those that had already completed.
    if (result != ResultCode::Success) {
        AbandonBatchUpdate(touched, batch);
    }
    return result;
}

ResultCode SettingsDeviceFeature::ParseJsonDoc(const Utilities::JsonValue& document, std::int32_t batch,
                                               ProviderList& touched, std::optional<Refusal>& refusal) {
    // The name is left empty because no setting is at fault, which selects the wording about the
    // text as a whole in LogRefusal.
    if (!document.IsObject()) {
        return Refuse(refusal, "", "it is JSON, but " + JsonKindOf(document) + ", not an object.");
    }
    for (const Utilities::JsonMember& member : document.Members()) {
        ISettingsProvider* provider = nullptr;
        ZORV_Setting setting;
        if (const ResultCode found = FindSetting(member.name, provider, setting, refusal);
            found != ResultCode::Success) {
            return found;
        }
        // Builds the refusal for a value of the wrong JSON kind. It may be called only after
        // FindSetting has succeeded, because it reads the type found there. For a text given to an
        // integer setting the reason is "its value is a text where an integer belongs."
        const auto wrongKind = [&] {
            return Refuse(refusal, member.name,
                          "its value is " + JsonKindOf(member.value) + " where " + TakenKindOf(setting.valueType) +
                              " belongs.");
        };

        ZORV_Value value = ZeroValue();
        const Utilities::JsonValue& json = member.value;
        switch (setting.valueType) {
        case ZORV_ValueType_Integer: {
            // Written integers only (3.0 and "3" are refused); the setting's
            // range is the write's to check.
            if (json.Kind() != Utilities::JsonValueKind::Integer) {
                return wrongKind();
            }
            // The kind is known to be an integer, so an empty result means a number too large for
            // the signed type, such as 9223372036854775808. The unsigned reading only supplies the
            // number for the message.
            const std::optional<std::int64_t> integer = json.AsInt64();
            if (!integer) {
                return Refuse(refusal, member.name,
                              "its value " + std::to_string(json.AsUInt64().value_or(0)) +
                                  " is beyond the range of a 64-bit integer.");
            }
            value.integerValue = *integer;
            break;
        }
        case ZORV_ValueType_Boolean: {
            const std::optional<bool> boolean = json.AsBool();
            if (!boolean) {
                return wrongKind();
            }
            value.booleanValue = *boolean ? 1 : 0;
            break;
        }
        case ZORV_ValueType_String: {
            const std::optional<std::string_view> string = json.AsText();
            if (!string) {
                return wrongKind();
            }
            // Cut to 23 characters, without complaint.
            const std::string copy(*string);
            stringUtilities_.CopyString(value.stringValue, copy.c_str(), sizeof(value.stringValue));
            break;
        }
        case ZORV_ValueType_Float: {
            // Any number, integers included; one beyond the range of a float
            // would become an infinity, which no setting takes.
            const std::optional<double> number = json.AsDouble();
            if (!number) {
                return wrongKind();
            }
            // Tested before the cast, since converting a double beyond the float range is
            // undefined. 1e39 and -1e39 are refused, the maximum being about 3.4e38. A tiny number
            // such as 1e-50 passes and becomes 0.
            if (!std::isfinite(*number) || std::fabs(*number) > std::numeric_limits<float>::max()) {
                return Refuse(refusal, member.name,
                              "its value " + DescribeNumber(*number) + " is beyond the range of a float.");
            }
            value.floatValue = static_cast<float>(*number);
            break;
        }
        default:
            // A type that has no JSON form ends the import without a refusal, so nothing is logged
            // here, but SetSettings still abandons the batch.
            return ResultCode::InternalError;
        }

        // Touched before the write: a write the provider refuses may still
        // have left a batch copy behind, which the abandon must reach.
        AddTouched(touched, provider);
        if (const ResultCode set = WriteSetting(*provider, member.name, setting.valueType, value, batch, refusal);
            set != ResultCode::Success) {
            return set;
        }
    }
    return ResultCode::Success;
}

ResultCode SettingsDeviceFeature::ParseSemiStructuredString(const std::string& text, std::int32_t batch,
                                                            ProviderList& touched, std::optional<Refusal>& refusal) {
    // Works through the lines in order and stops at the first failure. Values from earlier lines
    // have by then been handed to their providers under the batch id, and the caller withdraws
    // them.
    std::vector<std::string> lines;
    stringUtilities_.Split(text, SemiStructured::SettingsSeparator, lines);
    for (const std::string& line : lines) {
        // The name ends at the first "=": a text value may hold "=" itself,
        // as the export writes it. Blanks around the name and the value do
        // not count.
        const std::size_t assignment = line.find(SemiStructured::AssignmentOperator);
        if (assignment == std::string::npos) {
            return Refuse(refusal, "",
                          "the line " + Utilities::EscapedAndQuoted(line) + " has no \"" +
                              std::string(SemiStructured::AssignmentOperator) + "\".");
        }
        std::string name = line.substr(0, assignment);
        // For "Label = a=b" the operator is found at 6: the name "Label " is trimmed to "Label"
        // and the value " a=b" to "a=b". Adding 1 skips a single character, so the operator must
        // stay one character long.
        std::string valueText = line.substr(assignment + 1);
        stringUtilities_.TrimWhitespace(name);
        stringUtilities_.TrimWhitespace(valueText);
        // Checked after trimming, so a line such as " =5" is refused for its form and does not
        // reach the look-up as an unknown setting.
        if (name.empty()) {
            return Refuse(refusal, "", "the line " + Utilities::EscapedAndQuoted(line) + " names no setting.");
        }
        ISettingsProvider* provider = nullptr;
        ZORV_Setting setting;
        if (const ResultCode found = FindSetting(name, provider, setting, refusal); found != ResultCode::Success) {
            return found;
        }
        ZORV_Value value = ZeroValue();
        // Only a text may be empty: the export writes an empty text as "name=".
        if (valueText.empty() && setting.valueType != ZORV_ValueType_String) {
            return Refuse(refusal, name, "it has no value.");
        }
        // ParseString gives only the reason; the setting's name is added here. A failed conversion
        // ends the import before the provider is touched for this line.
        if (std::optional<std::string> why = ParseString(valueText, setting.valueType, value)) {
            return Refuse(refusal, name, std::move(*why));
        }
        AddTouched(touched, provider);  // before the write, as above
        if (const ResultCode set = WriteSetting(*provider, name, setting.valueType, value, batch, refusal);
            set != ResultCode::Success) {
            return set;
        }
    }
    return ResultCode::Success;
}

// Nothing returned means success, the reverse of a usual optional result. `value` is written only
// on success, and only in the member that belongs to the type.
std::optional<std::string> SettingsDeviceFeature::ParseString(const std::string& text, ZORV_ValueType valueType,
                                                              ZORV_Value& value) const {
    const std::string quoted = "its value " + Utilities::EscapedAndQuoted(text);
    switch (valueType) {
    case ZORV_ValueType_Integer: {
        // Digits, with a minus before them for a negative value (as the
        // export writes it); no plus, no blanks. Any 64-bit value is read:
        // the range of the setting itself is the write's to check.
        const bool negative = !text.empty() && text.front() == '-';
        const std::string digits = negative ? text.substr(1) : text;
        // This test must come before strtoull, which would itself accept leading blanks, a second
        // sign or a 0x prefix. It also refuses a lone "-", whose digits are empty.
        if (digits.empty() || !stringUtilities_.IsAllDigits(digits)) {
            return quoted + " is not an integer.";
        }
        // Read as the digits-only rule reads them (a leading 0 is octal).
        errno = 0;
        const unsigned long long magnitude = std::strtoull(digits.c_str(), nullptr, 0);
        constexpr auto Highest = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
        // The negative side reaches one further: 9223372036854775808 is refused, but with a minus
        // before it, it is the lowest 64-bit value and is taken.
        if (errno == ERANGE || magnitude > Highest + (negative ? 1U : 0U)) {
            return quoted + " is beyond the range of a 64-bit integer.";
        }
        // Negated while still unsigned, where wrapping is defined; negating the lowest value as a
        // signed number would overflow. For "-5" the difference is 18446744073709551611, which
        // converts to -5.
        value.integerValue = negative ? static_cast<std::int64_t>(0ULL - magnitude)
                                      : static_cast<std::int64_t>(magnitude);
        return std::nullopt;
    }
    case ZORV_ValueType_Boolean: {
        bool boolean = false;
        if (!stringUtilities_.ConvertToBool(text, boolean)) {
            return quoted + " is not true or false.";
        }
        value.booleanValue = boolean ? 1 : 0;
        return std::nullopt;
    }
    case ZORV_ValueType_String:
        // A text of exactly the maximum length still fits beside its terminator. A longer one is
        // refused here, so the copy below does not shorten what the line gave.
        if (text.size() > MaximumStringLength) {
            return "its text is longer than " + std::to_string(MaximumStringLength) + " characters.";
        }
        stringUtilities_.CopyString(value.stringValue, text.c_str(), sizeof(value.stringValue));
        return std::nullopt;
    case ZORV_ValueType_Float: {
        float number = 0.0f;
        // The order matters: the tiny reading is tried only after the normal conversion has
        // refused the text, and `number` is used only if one of the two succeeded.
        if (!stringUtilities_.ConvertToFloat(text, number) && !ReadTinyFloat(text, number)) {
            return quoted + " is not a number within the range of a float.";
        }
        value.floatValue = number;
        return std::nullopt;
    }
    default:
        return std::string("its type is not one a text can give.");
    }
}

bool SettingsDeviceFeature::ReadTinyFloat(const std::string& text, float& number) {
    // The export writes floats below the smallest normal one in full
    // (1.40129846e-45); reading them back is an underflow to the C library,
    // not an error. Larger numbers keep the conversion's verdict.
    float tiny = 0.0f;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, tiny);
    // Written as a negated "less than" so that a NaN, for which every such comparison is false, is
    // rejected too. 1e-40 is below the smallest normal float, about 1.18e-38, and is taken; for
    // 2e-38 the refusal stands.
    if (error != std::errc{} || stop == text.data() || !(std::fabs(tiny) < std::numeric_limits<float>::min())) {
        return false;
    }
    number = tiny;
    return true;
}

void SettingsDeviceFeature::AddTouched(ProviderList& touched, ISettingsProvider* provider) {
    // Keeps the list free of repeats, so that a provider reached by several settings completes the
    // batch once. Settings of providers A, B, A give the list A, B.
    if (std::find(touched.begin(), touched.end(), provider) == touched.end()) {
        touched.push_back(provider);
    }
}

// Stops at the first failure and leaves the later providers uncompleted. It does not clean up;
// SetSettings does so by abandoning the batch on the same list.
ResultCode SettingsDeviceFeature::CompleteBatchUpdate(const ProviderList& providers, std::int32_t batch) {
    for (ISettingsProvider* provider : providers) {
        if (const ResultCode completed = provider->CompleteBatchUpdate(batch); completed != ResultCode::Success) {
            return completed;
        }
    }
    return ResultCode::Success;
}

// Has no result to report, so the failure that led here stays the one SetSettings returns. It runs
// through the full list and does not stop early.
void SettingsDeviceFeature::AbandonBatchUpdate(const ProviderList& providers, std::int32_t batch) {
    for (ISettingsProvider* provider : providers) {
        provider->AbandonBatchUpdate(batch);
    }
}

}  // namespace Corvelin::MotionControl::Devices::Features
