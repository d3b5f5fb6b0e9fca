/*
 * Tests a settings feature that gathers named settings from several providers and lets callers
 * read, change, import and export them by name. The fixture tests run two real parameter features
 * against a scripted controller and compare the packets that arrive there, so a value is followed
 * from text or struct down to bytes. The provider tests use a journalling fake instead, which
 * shows batch ids and call order directly. Fixture tests that first load both features start with
 * two recorded requests, so a total of two means nothing was set and index 2 is the first set
 * packet.
 */
#include "devices/features/framework/settingsdevicefeature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "devices/features/framework/settingstore.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/scriptedmodulebed.h"
#include "support/testparamsdevicefeature.h"
#include "support/valuebuilders.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using Testing::Integer;

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using Testing::MakeTestParams;
using Testing::TestParams;
using Testing::TestParamsDeviceFeature;
using Testing::ToHex;

// The bed and the expected packets must use the same address, because requests are compared as
// whole packets.
constexpr std::uint8_t Address = 0x50;
// Both features talk to one controller, so Beta gets message ids of its own while alpha keeps the
// default ones.
constexpr TestParamsDeviceFeature::Messages BetaMessages{0x7F10, 0x7F11, 0x7F12, 0x7F13};

// Packed members are read by value.
std::int64_t IntegerIn(const ZORV_Value& value) {
    // Returning a copy hands the gtest macros, which take their arguments by reference, an
    // ordinary aligned integer instead of a packed member.
    return value.integerValue;
}

// Stores made here differ only in key, type, name and discrete values; the other arguments are
// fixed, so a test can't rest on them.
std::shared_ptr<ISettingStore> MakeStore(std::uint16_t key, ZORV_ValueType type, const std::string& name,
                                         const DiscreteValues& discreteValues = {}) {
    return std::make_shared<SettingStore>(key, type, name, name, false, discreteValues, 0, 0, false, Integer(0),
                                          false, Integer(0));
}

// A provider around plain stores that journals every call, so tests can
// follow batch ids and the order of completions across providers.
class FakeSettingsProvider : public ISettingsProvider {
public:
    // The journal is held by reference and shared between providers, which is what makes their
    // relative order visible. It has to outlive every provider, so tests declare it first.
    FakeSettingsProvider(std::string label, std::vector<std::string>& journal,
                 std::vector<std::shared_ptr<ISettingStore>> stores)
        : label_(std::move(label)), journal_(journal), stores_(std::move(stores)) {}

    void AbandonBatchUpdate(std::int32_t batch) override {
        journal_.push_back(label_ + " abandon " + std::to_string(batch));
    }
    // The entry is written before the result is returned, so a completion that fails still shows
    // up in the journal.
    ResultCode CompleteBatchUpdate(std::int32_t batch) override {
        journal_.push_back(label_ + " complete " + std::to_string(batch));
        return completeResult;
    }
    // Compares lowercase forms and takes the first match in store order. The wait time is ignored,
    // since there is nothing to load, and an unknown name leaves the setting untouched.
    ResultCode GetSetting(const std::string& name, ZORV_Setting& setting, std::chrono::milliseconds) override {
        for (const auto& store : stores_) {
            if (strings_.GetLowercaseEquivalent(store->GetName()) == strings_.GetLowercaseEquivalent(name)) {
                store->GetSettingStruct(setting);
                return ResultCode::Success;
            }
        }
        return ResultCode::InvalidArgument;
    }
    // Appends and never clears, so a caller can collect the stores of several providers in one
    // vector.
    void GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const override {
        stores.insert(stores.end(), stores_.begin(), stores_.end());
    }
    // Runs the callback at once without taking a lock, which is enough for these single-threaded
    // tests.
    void ReadSettingStoresWhole(const std::function<void()>& read) const override { read(); }
    // Records the name as the caller spelt it and the batch id, or "none" for a set outside a
    // batch. The value is dropped and the stores stay as they were, so tests on this fake can
    // check routing but not stored values.
    ResultCode SetSetting(const std::string& name, const ZORV_Value&, std::optional<std::int32_t> batch) override {
        journal_.push_back(label_ + " set " + name + " " + (batch ? std::to_string(*batch) : "none"));
        return ResultCode::Success;
    }

    // Public so that a test can make one provider's completion fail between two imports.
    ResultCode completeResult = ResultCode::Success;

private:
    std::string label_;
    std::vector<std::string>& journal_;
    std::vector<std::shared_ptr<ISettingStore>> stores_;
    Utilities::StringUtilities strings_;
};

// Two test parameter features on one scripted controller, registered with a
// settings feature: "alpha" and "Beta" (a capital, so that byte-wise order
// puts its settings first).
class SettingsDeviceFeatureTest : public ::testing::Test {
protected:
    // Features are added to the module before the bed is initialized and registered with the
    // settings afterwards. The settings feature receives raw pointers, so the shared pointers in
    // the fixture keep the features alive. Registering alpha first also gives it the lower setting
    // indexes.
    SettingsDeviceFeatureTest() {
        alpha_ = bed_.module.Add(std::make_shared<TestParamsDeviceFeature>(
            "alpha", "Alpha", TestParamsDeviceFeature::DefaultMessages,
            std::make_shared<Protocol::Qel::StandardQelCommand>()));
        beta_ = bed_.module.Add(std::make_shared<TestParamsDeviceFeature>(
            "Beta", "Beta", BetaMessages, std::make_shared<Protocol::Qel::StandardQelCommand>()));
        bed_.Initialize();
        settings_.RegisterSettingsProviders({alpha_.get(), beta_.get()});
    }

    // The reply must be scripted before LoadParams, which sends the request and waits for the
    // answer. The ASSERT leaves only this helper: the calling test is marked as failed but runs
    // on.
    void Load(TestParamsDeviceFeature& feature, const TestParams& record) {
        bed_.controller.Expect(feature.RequestPacket(Address)).Reply(feature.GetPacket(Address, record));
        ASSERT_EQ(feature.LoadParams(2000ms), ResultCode::Success);
    }

    // Leaves exactly two recorded requests, alpha's and then Beta's. Many tests count from there,
    // so another load added here would shift their indexes.
    void LoadBoth() {
        Load(*alpha_, alphaRecord_);
        Load(*beta_, betaRecord_);
    }

    std::vector<std::string> Requests() const {
        std::vector<std::string> requests;
        for (const auto& request : bed_.controller.Requests()) {
            requests.push_back(ToHex(request));
        }
        return requests;
    }

    // Builds the packet from the whole record, so comparing against it also catches a field that
    // changed without being asked to.
    std::string SetOf(const TestParamsDeviceFeature& feature, const TestParams& record) const {
        return ToHex(feature.SetPacket(Address, record));
    }

    // The quote and backslash in the label show that JSON escapes them while the line form writes
    // them as they are. The gain of 0.1 has no exact float form and so shows how many digits are
    // exported.
    const TestParams alphaRecord_ = MakeTestParams(1, -3, true, 0.1f, "a\"b\\c", 12345);
    const TestParams betaRecord_ = MakeTestParams(2, 7, false, 2.5f, "xyz", 1);

    Testing::ScriptedModuleBed bed_{Address};
    std::shared_ptr<TestParamsDeviceFeature> alpha_;
    std::shared_ptr<TestParamsDeviceFeature> beta_;
    // Declared last and therefore destroyed first, while the features it was given by raw pointer
    // still exist.
    SettingsDeviceFeature settings_;
};

TEST_F(SettingsDeviceFeatureTest, SetSettingSendsOneSetWithTheCachedFieldsAndTheNewValue) {
    LoadBoth();
    TestParams expected = alphaRecord_;
    expected.offset = 250;

    // Only the offset is given; the rest of the packet has to come from the record loaded before.
    // The differing case of "ALPHA.Offset" must not matter either.
    EXPECT_EQ(settings_.SetSetting("ALPHA.Offset", Integer(250), std::nullopt), ResultCode::Success);

    // ElementsAre demands the complete list, so a second load or a repeated set would fail here as
    // well.
    EXPECT_THAT(Requests(), ElementsAre(ToHex(alpha_->RequestPacket(Address)), ToHex(beta_->RequestPacket(Address)),
                                        SetOf(*alpha_, expected)));
    ZORV_Setting setting;
    ASSERT_EQ(settings_.GetSetting("alpha.offset", setting, 0ms), ResultCode::Success);
    EXPECT_EQ(IntegerIn(setting.value), 250);
}

// A set packet carries the whole record, so one setting can't be sent before the others are known.
// With nothing cached the feature has to request the record first and then set it with the new
// offset; Beta is not touched.
TEST_F(SettingsDeviceFeatureTest, SetSettingOnAnEmptyCacheLoadsOnceAndRetries) {
    TestParams expected = alphaRecord_;
    expected.offset = 5;
    bed_.controller.Expect(alpha_->RequestPacket(Address)).Reply(alpha_->GetPacket(Address, alphaRecord_));
    bed_.controller.Expect(alpha_->SetPacket(Address, expected));

    EXPECT_EQ(settings_.SetSetting("alpha.offset", Integer(5), std::nullopt), ResultCode::Success);

    EXPECT_THAT(Requests(), ElementsAre(ToHex(alpha_->RequestPacket(Address)), SetOf(*alpha_, expected)));
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

// The refusals differ in kind: a known but read-only setting gives ItemIsReadOnly, the others
// InvalidArgument. The blank in " alpha.offset" counts as part of the name here, unlike in a line
// import, and 1001 is one above the upper bound of offset.
TEST_F(SettingsDeviceFeatureTest, SetSettingRefusesReadOnlyUnknownAndOutOfRangeWithoutSending) {
    LoadBoth();
    EXPECT_EQ(settings_.SetSetting("alpha.serialNumber", Integer(1), std::nullopt), ResultCode::ItemIsReadOnly);
    EXPECT_EQ(settings_.SetSetting("alpha.nothing", Integer(1), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_EQ(settings_.SetSetting(" alpha.offset", Integer(1), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_EQ(settings_.SetSetting("alpha.offset", Integer(1001), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_EQ(Requests().size(), 2u);
}

TEST_F(SettingsDeviceFeatureTest, GetSettingMatchesAnyCaseAndLoadsWhenAskedToWait) {
    ZORV_Setting setting;
    EXPECT_EQ(settings_.GetSetting("nothing", setting, 0ms), ResultCode::InvalidArgument);

    // With no time to wait, a known setting still succeeds before anything was loaded, but
    // isValueSet is 0 and no request goes out. The name comes back in its registered spelling, not
    // the caller's.
    ASSERT_EQ(settings_.GetSetting("BETA.MODE", setting, 0ms), ResultCode::Success);
    EXPECT_EQ(setting.isValueSet, 0);
    EXPECT_STREQ(setting.name, "Beta.mode");
    EXPECT_TRUE(Requests().empty());

    // With time to wait, the missing value is requested, so the reply has to be scripted before
    // the call.
    bed_.controller.Expect(beta_->RequestPacket(Address)).Reply(beta_->GetPacket(Address, betaRecord_));
    ASSERT_EQ(settings_.GetSetting("beta.mode", setting, 2000ms), ResultCode::Success);
    EXPECT_EQ(setting.isValueSet, 1);
    EXPECT_EQ(IntegerIn(setting.value), 2);
}

TEST_F(SettingsDeviceFeatureTest, ImportedLinesSendOneSetPerTouchedFeatureInTheOrderTouched) {
    LoadBoth();
    TestParams alpha = alphaRecord_;
    alpha.mode = 2;
    alpha.gain = 2.5f;
    // The label is a fixed-size buffer sent whole. Clearing it first removes the old text and
    // supplies the zero bytes behind the new one, since memcpy adds no terminator.
    std::memset(alpha.label, 0, sizeof(alpha.label));
    std::memcpy(alpha.label, "hello world", 11);
    alpha.enabled = 0;
    TestParams beta = betaRecord_;
    beta.offset = 9;

    // Blanks around names and values, the carriage return and the empty line are ignored, but the
    // blank inside "hello world" stays. Alpha is touched five times more after Beta and still gets
    // one set packet, ahead of Beta's because it was touched first. Of the mode values 2, 1 and 2
    // the last one counts.
    EXPECT_EQ(settings_.SetSettings("alpha.mode=2\n  BETA.offset = 9 \r\nalpha.gain=2.5\n\n"
                                    "alpha.label=hello world\nalpha.enabled=off\nalpha.mode=1\nalpha.mode=2\n"),
              ResultCode::Success);

    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2], SetOf(*alpha_, alpha));
    EXPECT_EQ(requests[3], SetOf(*beta_, beta));
}

TEST_F(SettingsDeviceFeatureTest, ImportedJsonIsTypedByTheSetting) {
    LoadBoth();
    TestParams alpha = alphaRecord_;
    alpha.mode = 2;
    alpha.enabled = 0;
    alpha.gain = 2.0f;
    std::memset(alpha.label, 0, sizeof(alpha.label));
    std::memcpy(alpha.label, "abcdefghijklmnopqrstuvw", 23);  // cut to 23 characters
    TestParams beta = betaRecord_;
    beta.offset = -5;

    // The setting decides how a JSON value is read: the whole number 2 is accepted for the float
    // gain. Text behind the closing brace is ignored. The label of 30 characters is shortened to
    // 23, whereas the line form refuses the same text. Beta comes first among the members and so
    // is sent first.
    EXPECT_EQ(settings_.SetSettings(R"({"Beta.offset": -5, "alpha.mode": 2, "ALPHA.enabled": false,
                                        "alpha.gain": 2, "alpha.label": "abcdefghijklmnopqrstuvwxyz0123"} tail)"),
              ResultCode::Success);

    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2], SetOf(*beta_, beta));
    EXPECT_EQ(requests[3], SetOf(*alpha_, alpha));
}

TEST_F(SettingsDeviceFeatureTest, ARefusedLineOrMemberSendsNothingAndDropsTheBatch) {
    LoadBoth();
    struct Case {
        const char* text;
        ResultCode expected;
    };
    // Texts that begin with a valid member or line check that this part is dropped along with the
    // refused one. The numbers sit just past a limit: 2147483648 and -2147483649 are one outside
    // the 32-bit range, and 1e300 exceeds any finite float. In JSON 3.0 is refused for an integer
    // setting although it is whole, and numbers in quotes are not converted.
    const Case cases[] = {
        {"alpha.mode=2\nnothing.here=1", ResultCode::InvalidArgument},
        {"alpha.mode=2\nalpha.serialNumber=5", ResultCode::ItemIsReadOnly},
        {"alpha.mode=2\nalpha.mode=b=c", ResultCode::InvalidArgument},
        {"alpha.mode=2\nalpha.mode==2", ResultCode::InvalidArgument},
        {"alpha.mode=2\nalpha.mode", ResultCode::InvalidArgument},
        {"alpha.mode=2\n=2", ResultCode::InvalidArgument},
        {"alpha.mode=2\nalpha.mode=", ResultCode::InvalidArgument},
        {"alpha.mode=-1", ResultCode::InvalidArgument},
        {"alpha.mode=2147483648", ResultCode::InvalidArgument},
        {"alpha.mode=x", ResultCode::InvalidArgument},
        {"alpha.offset=1001", ResultCode::InvalidArgument},
        {"alpha.gain=fast", ResultCode::InvalidArgument},
        {"alpha.gain=nan", ResultCode::InvalidArgument},
        {"alpha.label=abcdefghijklmnopqrstuvwxyz0123", ResultCode::InvalidArgument},
        {"alpha.mode=-", ResultCode::InvalidArgument},
        {"alpha.offset=-2147483649", ResultCode::InvalidArgument},
        {"alpha.offset=+5", ResultCode::InvalidArgument},
        {"alpha.offset=- 5", ResultCode::InvalidArgument},
        {R"({"alpha.mode": 2.5})", ResultCode::InvalidArgument},
        {R"({"alpha.mode": 3.0})", ResultCode::InvalidArgument},
        {R"({"alpha.mode": "2"})", ResultCode::InvalidArgument},
        {R"({"alpha.mode": 3000000000})", ResultCode::InvalidArgument},
        {R"({"alpha.enabled": 1})", ResultCode::InvalidArgument},
        {R"({"alpha.enabled": "true"})", ResultCode::InvalidArgument},
        {R"({"alpha.label": 5})", ResultCode::InvalidArgument},
        {R"({"alpha.gain": "2"})", ResultCode::InvalidArgument},
        {R"({"alpha.gain": 1e300})", ResultCode::InvalidArgument},
        {R"({"alpha.gain": 101})", ResultCode::InvalidArgument},
        {R"({"Beta.mode": 2, "alpha.serialNumber": 5})", ResultCode::ItemIsReadOnly},
        {R"({"Beta.mode": 2, "nothing": 5})", ResultCode::InvalidArgument},
        {"[1, 2]", ResultCode::InvalidArgument},
        {"5", ResultCode::InvalidArgument},
        {"{ not json", ResultCode::InvalidArgument},
    };
    // Each refused text logs one Warning, whatever refused it.
    const auto log = std::make_shared<Testing::LogCapture>();
    // The logger is attached after loading, so the entries counted below come from the imports
    // alone.
    settings_.UseLogger(log);
    // Batch ids count up from one for each settings feature, so this counter names the batch of
    // the current case. That holds only while no other import has run on settings_ before the
    // loop.
    std::int32_t batch = 0;
    for (const Case& c : cases) {
        ++batch;
        log->Clear();
        EXPECT_EQ(settings_.SetSettings(c.text), c.expected) << c.text;
        // An empty result for the batch id means that the feature no longer holds pending fields
        // of the refused import.
        EXPECT_TRUE(alpha_->GetParamsManager().GetExistingParamsByIndex(batch).empty()) << c.text;
        EXPECT_TRUE(beta_->GetParamsManager().GetExistingParamsByIndex(batch).empty()) << c.text;
        // The log is cleared before each import, so exactly one entry means that the refusal was
        // reported once and not again by a lower layer.
        const std::vector<Testing::LogCapture::Entry> entries = log->Entries();
        ASSERT_EQ(entries.size(), 1u) << c.text;
        EXPECT_EQ(entries[0].level, Logging::LogLevel::Warning) << c.text;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(entries[0].text.rfind("The settings text was refused as a whole", 0), 0u) << entries[0].text;
    }
    EXPECT_EQ(Requests().size(), 2u);

    // Nothing of the refused texts lingers in a later one.
    TestParams expected = alphaRecord_;
    // Built from the loaded record with its mode of 1. Had an "alpha.mode=2" from a refused text
    // survived, the last packet would differ.
    expected.offset = 4;
    EXPECT_EQ(settings_.SetSettings("alpha.offset=4"), ResultCode::Success);
    EXPECT_EQ(Requests().back(), SetOf(*alpha_, expected));
}

// Empty text, lines of blanks and an empty object are valid imports of nothing: they succeed, and
// no set packet follows the two loads.
TEST_F(SettingsDeviceFeatureTest, AnImportWithoutSettingsChangesNothing) {
    LoadBoth();
    EXPECT_EQ(settings_.SetSettings(""), ResultCode::Success);
    EXPECT_EQ(settings_.SetSettings(" \n\r\n\t\n"), ResultCode::Success);
    EXPECT_EQ(settings_.SetSettings("{}"), ResultCode::Success);
    EXPECT_EQ(Requests().size(), 2u);
}

// The import path has to load a missing record too, since its single set packet also carries the
// fields that the text doesn't name.
TEST_F(SettingsDeviceFeatureTest, ALineImportIntoAnUnloadedFeatureLoadsItFirst) {
    TestParams expected = alphaRecord_;
    expected.offset = 5;
    bed_.controller.Expect(alpha_->RequestPacket(Address)).Reply(alpha_->GetPacket(Address, alphaRecord_));
    bed_.controller.Expect(alpha_->SetPacket(Address, expected));

    EXPECT_EQ(settings_.SetSettings("alpha.offset=5"), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(SettingsDeviceFeatureTest, ExportsListSetValuesInByteWiseNameOrder) {
    std::string text = "untouched";
    // Before any load no setting has a value, and exports skip such settings. The line form is
    // then empty text, while the JSON form is still a valid empty object.
    ASSERT_EQ(settings_.GetSettings(text, ZORV_SettingStringFormat_SemiStructured, true), ResultCode::Success);
    EXPECT_EQ(text, "");
    ASSERT_EQ(settings_.GetSettings(text, ZORV_SettingStringFormat_Json, true), ResultCode::Success);
    EXPECT_EQ(text, "{}\n");

    LoadBoth();
    // The last argument decides whether read-only settings are listed: with false serialNumber is
    // missing, with true it appears in the JSON below. Capitals sort before small letters byte by
    // byte, so Beta precedes alpha. The gain is printed with nine significant digits, enough to
    // read back the same float.
    ASSERT_EQ(settings_.GetSettings(text, ZORV_SettingStringFormat_SemiStructured, false), ResultCode::Success);
    EXPECT_EQ(text,
              "Beta.enabled=0\n"
              "Beta.gain=2.5\n"
              "Beta.label=xyz\n"
              "Beta.mode=2\n"
              "Beta.offset=7\n"
              "alpha.enabled=1\n"
              "alpha.gain=0.100000001\n"
              "alpha.label=a\"b\\c\n"
              "alpha.mode=1\n"
              "alpha.offset=-3\n");

    // Booleans become true and false here, where the line form writes 1 and 0, and quotes and
    // backslashes in the label are escaped.
    ASSERT_EQ(settings_.GetSettings(text, ZORV_SettingStringFormat_Json, true), ResultCode::Success);
    EXPECT_EQ(text,
              "{\n"
              "  \"Beta.enabled\": false,\n"
              "  \"Beta.gain\": 2.5,\n"
              "  \"Beta.label\": \"xyz\",\n"
              "  \"Beta.mode\": 2,\n"
              "  \"Beta.offset\": 7,\n"
              "  \"Beta.serialNumber\": 1,\n"
              "  \"alpha.enabled\": true,\n"
              "  \"alpha.gain\": 0.100000001,\n"
              "  \"alpha.label\": \"a\\\"b\\\\c\",\n"
              "  \"alpha.mode\": 1,\n"
              "  \"alpha.offset\": -3,\n"
              "  \"alpha.serialNumber\": 12345\n"
              "}\n");

    // An unsupported format must fail before the output is touched, so the marker text has to
    // survive.
    text = "untouched";
    EXPECT_EQ(settings_.GetSettings(text, static_cast<ZORV_SettingStringFormat>(2), true),
              ResultCode::InvalidArgument);
    EXPECT_EQ(text, "untouched");
}

TEST_F(SettingsDeviceFeatureTest, LineBreaksInTextsAreRefusedAndNeverSplitTheLineExport) {
    LoadBoth();
    ZORV_Value carriageReturn = Integer(0);
    std::strcpy(carriageReturn.stringValue, "a\rb");
    // The JSON parser turns the escape into a real line break. Exported as lines, such a label
    // would yield "alpha.label=x" followed by "alpha.gain=99", and importing that would change the
    // gain.
    EXPECT_EQ(settings_.SetSettings(R"({"alpha.label": "x\nalpha.gain=99"})"), ResultCode::InvalidArgument);
    // The valid offset ahead of the bad label must not be sent either, which the request count
    // below confirms.
    EXPECT_EQ(settings_.SetSettings(R"({"alpha.offset": 5, "alpha.label": "x\r"})"), ResultCode::InvalidArgument);
    EXPECT_EQ(settings_.SetSetting("alpha.label", carriageReturn, std::nullopt), ResultCode::InvalidArgument);
    EXPECT_EQ(Requests().size(), 2u);

    // A controller may still report such a text: both exports leave it out
    // (with a warning), so importing the line export cannot set a second
    // setting and the JSON export is not refused as a whole.
    Load(*alpha_, MakeTestParams(1, -3, true, 0.1f, "x\nalpha.gain=99", 12345));
    const auto log = std::make_shared<Testing::LogCapture>();
    // A second settings feature with only alpha registered keeps Beta out of the expected text and
    // the log.
    SettingsDeviceFeature settings(log);
    settings.RegisterSettingsProviders({alpha_.get()});
    std::string text;
    ASSERT_EQ(settings.GetSettings(text, ZORV_SettingStringFormat_SemiStructured, false), ResultCode::Success);
    EXPECT_EQ(text, "alpha.enabled=1\nalpha.gain=0.100000001\nalpha.mode=1\nalpha.offset=-3\n");
    EXPECT_EQ(log->Texts(), std::vector<std::string>{"Setting \"alpha.label\" was left out of the name=value export: "
                                                     "its text holds a line break."});
    EXPECT_EQ(log->Entries().at(0).level, Logging::LogLevel::Warning);
    ASSERT_EQ(settings.GetSettings(text, ZORV_SettingStringFormat_Json, false), ResultCode::Success);
    EXPECT_EQ(text.find("alpha.label"), std::string::npos) << text;
    EXPECT_EQ(log->Texts().back(), "Setting \"alpha.label\" was left out of the JSON export: its text holds a line "
                                   "break.");
    // With the label left out, the remaining JSON members are all acceptable, so the export can be
    // imported again.
    EXPECT_EQ(settings.SetSettings(text), ResultCode::Success);
}

TEST_F(SettingsDeviceFeatureTest, ALineExportOfWritableSettingsImportsAgain) {
    LoadBoth();
    TestParams changed = alphaRecord_;
    changed.offset = -3;
    std::memset(changed.label, 0, sizeof(changed.label));
    // The label holds an equals sign, so the exported line is "alpha.label=a=b". The import must
    // split at the first sign and keep the rest as the value.
    std::strcpy(changed.label, "a=b");
    // Sets the record directly on the feature, which sends a packet of its own. It takes index 2,
    // so the import's packets start at index 3.
    ASSERT_EQ(alpha_->SetTestParams(changed), ResultCode::Success);
    std::string text;
    // Read-only settings have to be left out, because a single serialNumber line would get the
    // whole import refused.
    ASSERT_EQ(settings_.GetSettings(text, ZORV_SettingStringFormat_SemiStructured, false), ResultCode::Success);

    EXPECT_EQ(settings_.SetSettings(text), ResultCode::Success);
    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(requests.size(), 5u);
    // Names are exported in byte-wise order, so the import touches Beta first even though alpha
    // was registered first.
    EXPECT_EQ(requests[3], SetOf(*beta_, betaRecord_));
    EXPECT_EQ(requests[4], SetOf(*alpha_, changed));
}

// What the feature exports it imports again unchanged, over edge values of
// every setting type: a value a setter takes is stored as given and
// survives export, import and export in both forms; one it refuses (12)
// changes nothing.
TEST_F(SettingsDeviceFeatureTest, EveryAcceptedEdgeValueOfEveryTypeSurvivesBothTextForms) {
    LoadBoth();
    const auto integer = [](std::int64_t number) { return Integer(number); };
    const auto floating = [](float number) {
        ZORV_Value value = Integer(0);
        value.floatValue = number;
        return value;
    };
    const auto boolean = [](std::uint8_t flag) {
        ZORV_Value value = Integer(0);
        value.booleanValue = flag;
        return value;
    };
    // Copies at most one byte less than the buffer and writes no terminator, so it relies on the
    // bytes behind the text being zero already.
    const auto text = [](const char* characters) {
        ZORV_Value value = Integer(0);
        std::memcpy(value.stringValue, characters, std::min(std::strlen(characters), sizeof(value.stringValue) - 1));
        return value;
    };
    struct Case {
        const char* name;
        ZORV_Value value;
        bool taken;
    };
    // The cases run in order on one feature, and each accepted value stays in place for those that
    // follow. They pair a limit with its first neighbour outside, such as 65535 and 65536 for the
    // 2-byte mode, or 100 and the next larger float for gain.
    const Case cases[] = {
        // mode: a 2-byte unsigned field without bounds.
        {"alpha.mode", integer(0), true},
        {"alpha.mode", integer(65535), true},
        {"alpha.mode", integer(-1), false},
        {"alpha.mode", integer(65536), false},
        {"alpha.mode", integer(2147483648LL), false},
        {"alpha.mode", integer(std::numeric_limits<std::int64_t>::min()), false},
        // offset: a signed field of -1000 to 1000.
        {"alpha.offset", integer(-1000), true},
        {"alpha.offset", integer(1000), true},
        {"alpha.offset", integer(-1001), false},
        {"alpha.enabled", boolean(0), true},
        {"alpha.enabled", boolean(2), true},
        {"alpha.enabled", boolean(255), true},
        // gain: 0 to 100.
        {"alpha.gain", floating(0.0f), true},
        {"alpha.gain", floating(std::numeric_limits<float>::denorm_min()), true},
        {"alpha.gain", floating(std::numeric_limits<float>::min()), true},
        {"alpha.gain", floating(0.1f), true},
        {"alpha.gain", floating(100.0f), true},
        {"alpha.gain", floating(std::nextafter(100.0f, 200.0f)), false},
        {"alpha.gain", floating(std::numeric_limits<float>::quiet_NaN()), false},
        {"alpha.label", text(""), true},
        {"alpha.label", text("a=b"), true},
        {"alpha.label", text("==\"quoted\" \\ text"), true},
        {"alpha.label", text("23 characters, exactly."), true},
        {"alpha.label", text(" leading blank"), true},  // left out of the lines, kept in JSON
        {"alpha.label", text("a\nb"), false},
    };
    // Uses EXPECT because an ASSERT returns without a value and so can't stand in a lambda that
    // returns a string. Read-only settings are left out so that the result can be imported.
    const auto exportAs = [&](ZORV_SettingStringFormat format) {
        std::string exported;
        EXPECT_EQ(settings_.GetSettings(exported, format, false), ResultCode::Success);
        return exported;
    };
    for (const Case& c : cases) {
        ZORV_Setting before{};
        ASSERT_EQ(settings_.GetSetting(c.name, before, 0ms), ResultCode::Success);
        // The index comes from pointer arithmetic, which works only because the loop binds c by
        // reference to the array element. A copy would have an unrelated address.
        const std::string context = std::string(c.name) + " #" + std::to_string(&c - cases);
        const std::string json = exportAs(ZORV_SettingStringFormat_Json);
        const ResultCode result = settings_.SetSetting(c.name, c.value, std::nullopt);
        // A refused value must leave the settings as they were, so the JSON export is compared
        // with the one taken before the attempt.
        if (!c.taken) {
            EXPECT_EQ(result, ResultCode::InvalidArgument) << context;
            EXPECT_EQ(exportAs(ZORV_SettingStringFormat_Json), json) << context;
            continue;
        }
        ASSERT_EQ(result, ResultCode::Success) << context;
        ZORV_Setting stored{};
        ASSERT_EQ(settings_.GetSetting(c.name, stored, 0ms), ResultCode::Success);
        switch (stored.valueType) {
        case ZORV_ValueType_Boolean:
            // Any nonzero byte counts as true, so 2 and 255 are compared by truth and not by
            // number.
            EXPECT_EQ(stored.value.booleanValue != 0, c.value.booleanValue != 0) << context;
            break;
        case ZORV_ValueType_String:
            EXPECT_STREQ(stored.value.stringValue, c.value.stringValue) << context;
            break;
        default:
            // Compares raw bytes, which covers integers and floats alike and would show the
            // smallest denormal being rounded to zero.
            EXPECT_EQ(std::memcmp(&stored.value, &c.value, sizeof(std::int64_t)), 0) << context;
            break;
        }
        for (const ZORV_SettingStringFormat format :
             {ZORV_SettingStringFormat_Json, ZORV_SettingStringFormat_SemiStructured}) {
            const std::string exported = exportAs(format);
            // Importing an export must leave an identical export behind. A label with a leading
            // blank is missing from the line form, so that import leaves the stored label alone.
            EXPECT_EQ(settings_.SetSettings(exported), ResultCode::Success) << context << "\n" << exported;
            EXPECT_EQ(exportAs(format), exported) << context;
        }
    }
}

// Unlike reading and setting by name, this lookup is case-sensitive, and a failed one leaves the
// output alone. A setting without discrete values gives an empty object, not an error.
TEST_F(SettingsDeviceFeatureTest, DiscreteValuesNeedTheExactName) {
    std::string text = "untouched";
    EXPECT_EQ(settings_.GetSettingDiscreteValues("ALPHA.mode", text), ResultCode::InvalidArgument);
    EXPECT_EQ(text, "untouched");

    ASSERT_EQ(settings_.GetSettingDiscreteValues("alpha.mode", text), ResultCode::Success);
    EXPECT_EQ(text, "{\n  \"Forward\": 1,\n  \"Reverse\": 2\n}\n");
    ASSERT_EQ(settings_.GetSettingDiscreteValues("alpha.offset", text), ResultCode::Success);
    EXPECT_EQ(text, "{}\n");
}

TEST_F(SettingsDeviceFeatureTest, SettingsAreIndexedInRegistrationAndKeyOrder) {
    std::uint16_t count = 0;
    ASSERT_EQ(settings_.GetSettingCount(count), ResultCode::Success);
    // Two features with six settings each.
    EXPECT_EQ(count, 12);

    struct Case {
        std::uint16_t start;
        std::uint16_t number;
        std::uint16_t copied;
    };
    // Starting at 10 leaves only indexes 10 and 11, so a request for 5 copies 2. Starting at 12 is
    // past the end and copies none, yet succeeds. With 65535 and 3 the sum is 65538, which would
    // wrap to 2 in 16 bits and must not be taken for a valid range.
    for (const Case c : {Case{10, 5, 2}, Case{0, 12, 12}, Case{12, 1, 0}, Case{3, 0, 0}, Case{65535, 3, 0}}) {
        // One record more than asked for is allocated and filled with a marker byte. The record
        // right behind the copied ones must still begin with that marker.
        std::vector<ZORV_Setting> records(c.number + 1u);
        std::memset(records.data(), 0xA5, records.size() * sizeof(ZORV_Setting));
        // Starts at a value no case expects, so the call has to write the count itself.
        std::uint16_t copied = 99;
        ASSERT_EQ(settings_.GetSettings(c.start, c.number, records.data(), copied), ResultCode::Success);
        EXPECT_EQ(copied, c.copied) << c.start;
        EXPECT_EQ(reinterpret_cast<const unsigned char*>(&records[copied])[0], 0xA5) << "written past the end";
    }

    std::vector<ZORV_Setting> records(12);
    std::uint16_t copied = 0;
    ASSERT_EQ(settings_.GetSettings(0, 12, records.data(), copied), ResultCode::Success);
    // Indexes follow registration first and key second, so alpha's six settings come before
    // Beta's. This differs from the byte-wise name order of the exports.
    EXPECT_STREQ(records[0].name, "alpha.mode");
    EXPECT_STREQ(records[5].name, "alpha.serialNumber");
    EXPECT_STREQ(records[6].name, "Beta.mode");
    EXPECT_STREQ(records[11].name, "Beta.serialNumber");

    // The count still holds 12 from the call before, so the zero below shows that a refused call
    // resets it.
    EXPECT_EQ(settings_.GetSettings(0, 1, nullptr, copied), ResultCode::InvalidArgument);
    EXPECT_EQ(copied, 0);
}

TEST_F(SettingsDeviceFeatureTest, UnregisteringForgetsEverySetting) {
    // After this the names are unknown to each of the lookups below, although the features
    // themselves still exist.
    settings_.UnregisterAllSettingsProviders();
    std::uint16_t count = 1;
    ASSERT_EQ(settings_.GetSettingCount(count), ResultCode::Success);
    EXPECT_EQ(count, 0);
    ZORV_Setting setting;
    EXPECT_EQ(settings_.GetSetting("alpha.mode", setting, 0ms), ResultCode::InvalidArgument);
    std::string text;
    EXPECT_EQ(settings_.GetSettingDiscreteValues("alpha.mode", text), ResultCode::InvalidArgument);
}

TEST(SettingsDeviceFeatureProvidersTest, BatchIdsCountFromOneAndCompletionStopsAtTheFirstFailure) {
    std::vector<std::string> journal;
    FakeSettingsProvider first("first", journal, {MakeStore(0, ZORV_ValueType_Integer, "f.a")});
    FakeSettingsProvider second("second", journal, {MakeStore(0, ZORV_ValueType_Integer, "s.a")});
    FakeSettingsProvider third("third", journal, {MakeStore(0, ZORV_ValueType_Integer, "t.a")});
    SettingsDeviceFeature settings;
    // A null provider is skipped. The others are registered in a different order from the one the
    // imports touch them in, so the completion order can't come from registration by chance.
    settings.RegisterSettingsProviders({&third, nullptr, &second, &first});

    // Each line is passed on as a set, so s.a appears twice, but its provider completes only once.
    // Completion follows the first touch: second, then first.
    EXPECT_EQ(settings.SetSettings("s.a=1\nf.a=2\ns.a=3"), ResultCode::Success);
    EXPECT_THAT(journal, ElementsAre("second set s.a 1", "first set f.a 1", "second set s.a 1", "second complete 1",
                                     "first complete 1"));

    journal.clear();
    first.completeResult = ResultCode::TransportError;
    // The second provider completes, the first one fails, and the third is no longer completed.
    // All three are then abandoned, including the one that had completed, and the import returns
    // the error of the failed completion.
    EXPECT_EQ(settings.SetSettings("s.a=1\nf.a=2\nt.a=3"), ResultCode::TransportError);
    EXPECT_THAT(journal, ElementsAre("second set s.a 2", "first set f.a 2", "third set t.a 2", "second complete 2",
                                     "first complete 2", "second abandon 2", "first abandon 2", "third abandon 2"));
}

TEST(SettingsDeviceFeatureProvidersTest, LaterRegistrationsOfANameWinWhileBothKeepTheirIndex) {
    std::vector<std::string> journal;
    FakeSettingsProvider first("first", journal,
                       {MakeStore(0, ZORV_ValueType_Integer, "same", {{1, "One"}}),
                        MakeStore(1, ZORV_ValueType_Integer, "dup", {{1, "A"}, {2, "B"}, {3, "A"}})});
    FakeSettingsProvider second("second", journal, {MakeStore(0, ZORV_ValueType_Integer, "SAME", {{2, "Two"}})});
    SettingsDeviceFeature settings;
    // "same" and "SAME" are one name when case is ignored, so the later provider answers sets for
    // it. The provider receives the caller's spelling, not its own, and both stores still count
    // towards the three indexed settings.
    settings.RegisterSettingsProviders({&first, &second});

    std::uint16_t count = 0;
    ASSERT_EQ(settings.GetSettingCount(count), ResultCode::Success);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(settings.SetSetting("same", Integer(1), std::nullopt), ResultCode::Success);
    EXPECT_THAT(journal, ElementsAre("second set same none"));

    // Exact names stay apart for the discrete values.
    std::string text;
    ASSERT_EQ(settings.GetSettingDiscreteValues("same", text), ResultCode::Success);
    EXPECT_EQ(text, "{\n  \"One\": 1\n}\n");
    // A repeated display text keeps its first place and takes the later value.
    ASSERT_EQ(settings.GetSettingDiscreteValues("dup", text), ResultCode::Success);
    EXPECT_EQ(text, "{\n  \"A\": 3,\n  \"B\": 2\n}\n");
}

TEST(SettingsDeviceFeatureProvidersTest, AJsonExportIsNeverCutShort) {
    // Far more than a 10240-byte document held.
    std::vector<std::shared_ptr<ISettingStore>> stores;
    std::string expected = "{\n";
    for (std::uint16_t key = 0; key < 500; ++key) {
        char name[64];
        // The zero-padded number makes byte-wise name order equal to key order, so the expected
        // text can be built in the same loop. Each name has 42 characters and fits the buffer.
        std::snprintf(name, sizeof(name), "group.a.rather.long.setting.name.number%03u", key);
        auto store = MakeStore(key, ZORV_ValueType_Integer, name);
        // Exports skip settings without a value, so each store must be given one to appear.
        store->SetSettingValue(Integer(key));
        stores.push_back(store);
        // The last member, key 499, takes no comma.
        expected += std::string("  \"") + name + "\": " + std::to_string(key) + (key < 499 ? ",\n" : "\n");
    }
    expected += "}\n";
    std::vector<std::string> journal;
    FakeSettingsProvider provider("p", journal, stores);
    SettingsDeviceFeature settings;
    settings.RegisterSettingsProviders({&provider});

    std::string text;
    ASSERT_EQ(settings.GetSettings(text, ZORV_SettingStringFormat_Json, false), ResultCode::Success);
    // Guards the point of the test: the expected text comes to 26393 bytes, and with fewer or
    // shorter names it could fall below the size that matters.
    EXPECT_GT(text.size(), 10240u);
    EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
