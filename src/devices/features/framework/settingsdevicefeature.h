#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/features/framework/isettingsdevicefeature.h"
#include "devices/features/framework/isettingsprovider.h"
#include "devices/features/framework/isettingsprovidersregistration.h"
#include "devices/features/framework/isettingstore.h"
#include "logging/iaddtexttolog.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Utilities {
class JsonValue;
}  // namespace Corvelin::MotionControl::Utilities

namespace Corvelin::MotionControl::Devices::Features {

// All named settings of one device (or channel). The product registers its
// parameter features once as settings providers; this feature then serves
// the settings calls of the C interface by forwarding to the provider that
// owns a name and by reading the providers' setting stores. It sends no
// messages of its own.
//
// Look-ups by name ignore case ("A" to "Z"), except GetSettingDiscreteValues,
// which needs the exact name. Settings are indexed in registration order
// (providers in list order, each by ascending key); exports list them in
// byte-wise order of their exact names.
//
// An imported text is applied as one batch under a fresh id: every setting
// in it waits in its provider's pending copy until the whole text has been
// accepted, so one refused line leaves the controller untouched.
//
// Four recursive mutexes guard the batch id, the provider map, the store map
// and the store list, and a plain one the logger (held only to copy it);
// none is held while a provider is called.
//
// The exports (both texts and the settings list) read each provider's
// settings together inside its ReadSettingStoresWhole, so a record stored
// meanwhile shows whole or not at all, never field by field.
//
// What it exports it imports again unchanged: every value a setting takes
// (ISettingStore::TakesValue) can be written in both text forms and read
// back. It logs two things, each with one Warning (category Internal):
//  - a setting left out of an export, naming it, because the import would
//    refuse its value (a value outside what the setting takes, which a
//    controller may report and a record setter may send, or a text with a
//    line break) or because the name=value form cannot carry its text
//    (white space at either end, which the import trims);
//  - a refused write (SetSetting) or import (SetSettings), at its first
//    refusal: the setting as named and why (an unknown name, a value the
//    setting does not take with the range it lies outside, a value of the
//    wrong form, a read-only setting, a value its feature refused), or the
//    line or text whose form was wrong. A write that fails later, in its
//    send, is not a refusal and logs nothing here.
class SettingsDeviceFeature : public ISettingsDeviceFeature, public ISettingsProvidersRegistration {
public:
    static constexpr std::int32_t MaximumBatchId = 2147483647;
    static constexpr std::int32_t MinimumBatchId = 1;

    // The logger may be null (the warnings are then dropped) until UseLogger
    // gives one.
    explicit SettingsDeviceFeature(std::shared_ptr<Logging::IAddTextToLog> logger = nullptr);
    SettingsDeviceFeature(const SettingsDeviceFeature&) = delete;
    SettingsDeviceFeature& operator=(const SettingsDeviceFeature&) = delete;
    ~SettingsDeviceFeature() override = default;

    // 12 for a name no provider has.
    ResultCode GetSetting(const std::string& name, ZORV_Setting& setting, std::chrono::milliseconds wait) override;
    // The number of settings registered (at most 65535 are counted).
    ResultCode GetSettingCount(std::uint16_t& count) override;
    // {"display text": value, ...} in ascending order of the values, then a
    // line feed; "{}" and a line feed for a setting without discrete values.
    ResultCode GetSettingDiscreteValues(const std::string& name, std::string& text) override;
    // 12, copying nothing, when there is something to copy but `destination`
    // is null.
    ResultCode GetSettings(std::uint16_t sourceStartIndex, std::uint16_t numberOfItems, ZORV_Setting* destination,
                           std::uint16_t& numberOfItemsCopied) override;
    // Semi-structured: one "name=value" line per setting (integers in
    // decimal, booleans as 1 or 0, floats to nine significant digits, strings
    // as they are); no settings give the empty text. A string that begins
    // or ends with white space, which would read back trimmed, is left out
    // with a Warning. JSON: one member per setting (strings escaped), then a
    // line feed; no settings give "{}". Both forms leave out, with a
    // Warning, a value the setting does not take (ISettingStore::TakesValue)
    // and a text holding a carriage return or line feed: the controller
    // reported it or a record setter sent it, and importing it would refuse
    // the whole text.
    ResultCode GetSettings(std::string& text, ZORV_SettingStringFormat requiredFormat,
                           bool includeReadOnlyItems) override;
    // 12 for a name no provider has and for a value the setting does not
    // take (ISettingStore::TakesValue); otherwise the provider's result (13
    // for a read-only setting). A refusal logs its Warning.
    ResultCode SetSetting(const std::string& name, const ZORV_Value& value,
                          std::optional<std::int32_t> batch) override;
    // Reads `text` as a JSON object when it parses as JSON, else as
    // name=value lines, and applies it as one batch. Members and lines are
    // taken in document order, each occurrence of a name given more than
    // once on its own (the last one's value stands). The first refused
    // setting ends the import with its code (12 for form, unknown name, wrong
    // type or a value that does not convert or that the setting does not
    // take; the provider's code, such as 13 for a read-only setting), logs
    // its Warning, and nothing is sent; every provider the text reached, the
    // refusing one included, abandons the batch, so no pending copy outlives
    // the import. A name=value line is split at its first "="; an integer
    // may carry a leading minus; only a text may be empty. Otherwise each
    // touched provider completes the batch, in the order the text first
    // touched them; the first failure is returned, the providers completed
    // before it keep what they sent and the others drop theirs.
    ResultCode SetSettings(const std::string& text) override;

    // Null providers are skipped. A second call adds to the first.
    void RegisterSettingsProviders(const std::vector<ISettingsProvider*>& providers) override;
    void UnregisterAllSettingsProviders() override;
    void UseLogger(std::shared_ptr<Logging::IAddTextToLog> logger) override;

private:
    using ProviderList = std::vector<ISettingsProvider*>;

    ISettingsProvider* GetSettingProvider(const std::string& name) const;
    // What a refused write or import names: the setting as the caller named
    // it (empty where the form of the text itself was wrong) and why.
    struct Refusal {
        std::string setting;
        std::string reason;
    };
    // Records the refusal and gives `code`.
    static ResultCode Refuse(std::optional<Refusal>& refusal, const std::string& setting, std::string reason,
                             ResultCode code = ResultCode::InvalidArgument);
    // The one Warning of a refused SetSetting (`ofText` false) or SetSettings.
    void LogRefusal(const Refusal& refusal, bool ofText) const;

    // The provider that has `name` and the setting as it holds it (without
    // a wait); a name no provider has is refused (12) as unknown.
    ResultCode FindSetting(const std::string& name, ISettingsProvider*& provider, ZORV_Setting& setting,
                           std::optional<Refusal>& refusal) const;
    // Every write of a setting found by FindSetting, single or imported:
    // refuses (12) a value the setting does not take, then hands the value
    // to the provider. A refusal, its own or the provider's (12, 13), is
    // described in `refusal`.
    ResultCode WriteSetting(ISettingsProvider& provider, const std::string& name, ZORV_ValueType valueType,
                            const ZORV_Value& value, std::optional<std::int32_t> batch,
                            std::optional<Refusal>& refusal);
    std::int32_t GenerateNewBatchIdentifier();

    // A store beside the provider it came from.
    struct ProvidedStore {
        std::shared_ptr<ISettingStore> store;
        ISettingsProvider* provider = nullptr;
    };
    // One setting as an export reads it: its exact name, its store and
    // provider, and its value as read together with its provider's other
    // settings.
    struct ExportedStore {
        std::string name;
        ProvidedStore source;
        bool isValueSet = false;
        ZORV_Value value{};
    };

    // Calls read(i) for i below `count`, those of one provider (providerOf)
    // together inside its ReadSettingStoresWhole; holds no lock of this
    // feature.
    static void ReadWhole(std::size_t count, const std::function<ISettingsProvider*(std::size_t)>& providerOf,
                          const std::function<void(std::size_t)>& read);
    // Every setting by exact name, in byte-wise order of the names, taken
    // from the name map once and then read, each provider's settings whole.
    std::vector<ExportedStore> ReadForExport() const;

    void GetSettingsAsSemiStructured(std::string& text, bool includeReadOnlyItems) const;
    void GetSettingsAsJson(std::string& text, bool includeReadOnlyItems) const;
    static constexpr std::string_view LineExportName = "name=value";
    static constexpr std::string_view JsonExportName = "JSON";
    // Whether a setting's value goes into an export: not a text holding a
    // line break, and a value the setting takes (ISettingStore::TakesValue);
    // otherwise the Warning that leaves it out.
    bool ExportsValue(const ISettingStore& store, const ZORV_Value& value, std::string_view exportName) const;
    // The Warning for a setting left out of an export.
    void LeaveOutOfExport(const ISettingStore& store, std::string_view exportName, const std::string& reason) const;
    // Logs `text` as a Warning, when there is a logger.
    void Warn(const std::string& text) const;
    void GetSettingDiscreteValuesAsJson(const DiscreteValues& values, std::string& text) const;

    ResultCode ParseJsonDoc(const Utilities::JsonValue& document, std::int32_t batch, ProviderList& touched,
                            std::optional<Refusal>& refusal);
    ResultCode ParseSemiStructuredString(const std::string& text, std::int32_t batch, ProviderList& touched,
                                         std::optional<Refusal>& refusal);
    // Converts one value text of a name=value line to the setting's type;
    // nothing when it converts, else why not.
    std::optional<std::string> ParseString(const std::string& text, ZORV_ValueType valueType,
                                           ZORV_Value& value) const;
    // A float too small for a normal float (as the export writes it), which
    // the string utilities refuse as a range error.
    static bool ReadTinyFloat(const std::string& text, float& number);
    // Adds, keeping the order of first touch.
    static void AddTouched(ProviderList& touched, ISettingsProvider* provider);

    static ResultCode CompleteBatchUpdate(const ProviderList& providers, std::int32_t batch);
    static void AbandonBatchUpdate(const ProviderList& providers, std::int32_t batch);

    Utilities::StringUtilities stringUtilities_;
    mutable std::mutex loggerMutex_;
    std::shared_ptr<Logging::IAddTextToLog> logger_;

    std::recursive_mutex batchIdMutex_;
    std::int32_t currentBatchId_ = MaximumBatchId;

    mutable std::recursive_mutex providerMapMutex_;
    std::map<std::string, ISettingsProvider*> providerMap_;
    // Lower-case name to store, beside the provider map (same mutex).
    std::map<std::string, std::shared_ptr<ISettingStore>> storeByLowerCaseName_;

    mutable std::recursive_mutex storeListMutex_;
    std::vector<ProvidedStore> storeList_;

    mutable std::recursive_mutex storeMapMutex_;
    // Exact name to store; a later registration of a name replaces it.
    std::map<std::string, ProvidedStore> storeMap_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
