/*
 * Checks how current loop parameters are assigned to scenarios, cached, offered as settings and
 * sent. A scenario table names the message set of each scenario, and the controller mode decides
 * how a reply is matched to one. Most tests feed reply packets straight into the feature, read
 * them back from its cache, and compare what it sends with packets scripted on the controller.
 * Setting writes start from the cached record, so the order of replies and writes within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/drive/currentloopparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::Float;
using Testing::Integer;
using Testing::ScriptedModuleBed;
using Variant = CurrentLoopParamsVariant;
using Mode = CurrentLoopParamsControllerMode;
using Table = CurrentLoopParamsDeviceFeature::ScenarioTable;

constexpr Variant Set0 = Variant::CurrentLoopMessages;
constexpr Variant Set1 = Variant::SettledCurrentLoopMessages;
// In both sets the request id is one below the reply id and the set id two below: 0x04D4, 0x04D5
// and 0x04D6 for Set0, 0x04E9, 0x04EA and 0x04EB for Set1.
constexpr std::uint16_t Reply0 = 0x04D6;
constexpr std::uint16_t Reply1 = 0x04EB;

// A 24-byte reply of channel 1: phase 2, proportional `p`, the scenario
// word and the scaling word.
Bytes Reply(std::uint16_t id, std::uint16_t scenarioWord, std::uint8_t p, std::uint16_t scaling = 0x1000) {
    // A six-byte header precedes 0x12 = 18 data bytes, which makes 24. The data are nine
    // little-endian words: channel at 6, phase at 8, proportional at 10, integral at 12, two more
    // integral words, feed forward at 18, scenario at 20 and scaling at 22.
    Bytes packet = Testing::Hex("00 00 12 00 81 50 01 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    const auto put = [&packet](std::size_t at, std::uint16_t word) {
        packet[at] = static_cast<std::byte>(word & 0xFF);
        packet[at + 1] = static_cast<std::byte>(word >> 8);
    };
    put(0, id);
    put(10, p);
    // The default scaling word 0x1000 is 4096, which stands for a factor of 1.0.
    put(20, scenarioWord);
    put(22, scaling);
    return packet;
}

// The feature of one product configuration on a scripted controller.
struct CurrentLoopBed {
    // The feature has to be in the module before the bed is initialized, since that step binds it
    // to the device. Until then its gets and sets return NotInitialized.
    CurrentLoopBed(Table table, Mode mode, bool deadBand = true, bool scaling = false)
        : feature(bed.module.Add(std::make_shared<CurrentLoopParamsDeviceFeature>(
              FirmwareVersion(), std::move(table), mode, deadBand, scaling,
              std::make_shared<Protocol::Qel::StandardQelCommand>()))) {
        feature->RegisterNotificationConsumer(&notifications);
        bed.Initialize();
        settings.RegisterSettingsProviders({feature.get()});
    }
    // The recorder is a member declared after the feature pointer and is destroyed first, so it
    // must be unregistered while both still exist.
    ~CurrentLoopBed() { feature->UnregisterNotificationConsumer(&notifications); }

    // The proportional gain cached for `scenario`, or nothing.
    std::optional<int> Cached(ZORV_CurrentLoopScenario scenario) {
        ZORV_CurrentLoopParams out{};
        // A zero wait with an output record reads the cache and sends no request, so this helper
        // does not disturb the request counts. A failure of any kind becomes an empty result.
        if (feature->GetCurrentLoopParams(scenario, &out, 0ms) != ResultCode::Success) {
            return std::nullopt;
        }
        return out.proportional;
    }
    bool Met() const { return bed.controller.AllExpectationsMet(); }

    // The order of these members matters: the constructor uses the bed to create the feature, and
    // the settings, which get a plain pointer to the feature, must be destroyed before it.
    ScriptedModuleBed bed;
    std::shared_ptr<CurrentLoopParamsDeviceFeature> feature;
    Testing::NamedNotificationRecorder notifications;
    SettingsDeviceFeature settings;
};

// ---- Which scenario a reply belongs to, by controller mode and table ----

struct AssignmentCase {
    // Becomes the suffix of the test name, so it must be unique and hold only letters, digits or
    // underscores.
    std::string name;
    Table table;
    Mode mode;
    // Replies in order, and the scenario each is cached as (none: refused).
    std::vector<std::pair<Bytes, std::optional<ZORV_CurrentLoopScenario>>> replies;
    // A get of `getScenario` sends `request` (empty: refused with 12, nothing sent).
    ZORV_CurrentLoopScenario getScenario;
    std::string request;
};

class CurrentLoopAssignmentTest : public ::testing::TestWithParam<AssignmentCase> {};

TEST_P(CurrentLoopAssignmentTest, RepliesAreCachedUnderTheirScenarioAndGetsAskWithTheScenariosMessages) {
    const AssignmentCase& c = GetParam();
    CurrentLoopBed f(c.table, c.mode);
    std::uint8_t p = 1;
    for (const auto& [packet, scenario] : c.replies) {
        Bytes stamped = packet;
        // Each reply gets its own gain, so the cached value tells which reply was stored. In the
        // ScenarioInMessage case the third reply carries 3 and is read back under scenario 2, and
        // the fourth carries 4 under scenario 1. Refused replies use up a number as well.
        stamped[10] = std::byte{p};
        // The id comes from the first two bytes, low byte first: D6 04 gives 0x04D6.
        const auto id = static_cast<std::uint16_t>(std::to_integer<unsigned>(stamped[0]) |
                                                   (std::to_integer<unsigned>(stamped[1]) << 8U));
        EXPECT_EQ(f.feature->ProcessQelMessage(id, stamped), scenario.has_value())
            << Testing::ToHex(stamped);
        if (scenario) {
            EXPECT_EQ(f.Cached(*scenario), p) << Testing::ToHex(stamped);
        }
        ++p;
    }
    // The scenario is not in the table, so the get must fail before a request goes out, even
    // though it was given time to wait.
    if (c.request.empty()) {
        ZORV_CurrentLoopParams out{};
        EXPECT_EQ(f.feature->GetCurrentLoopParams(c.getScenario, &out, 100ms), ResultCode::InvalidArgument);
        EXPECT_TRUE(f.bed.controller.Requests().empty());
    } else {
        f.bed.controller.Expect(c.request);
        // A null output with zero wait only sends the request. It succeeds although no reply is
        // scripted.
        EXPECT_EQ(f.feature->GetCurrentLoopParams(c.getScenario, nullptr, 0ms), ResultCode::Success);
        EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
    }
}

// SingleSet and SeparateMessageSets ignore the scenario word, so words 5 and 7 are accepted, and
// ScenarioInMessage looks the word up in the table, so 3 is refused. Requests depend on the table
// and not on the mode, which is why the last two cases still send one. A Set0 request carries the
// scenario in its fourth byte, as in D5 04 01 02, while a Set1 request leaves it 00.
INSTANTIATE_TEST_SUITE_P(
    Configurations, CurrentLoopAssignmentTest,
    ::testing::Values(
        AssignmentCase{"SingleSet",
                       {{0, Set0}},
                       Mode::SingleSet,
                       // The settled set's reply is not the set the table names.
                       {{Reply(Reply0, 5, 0), 0}, {Reply(Reply1, 0, 0), std::nullopt}},
                       1,
                       ""},
        AssignmentCase{"SeparateMessageSets",
                       {{1, Set0}, {2, Set1}},
                       Mode::SeparateMessageSets,
                       {{Reply(Reply0, 7, 0), 1}, {Reply(Reply1, 1, 0), 2}},
                       2,
                       "EA 04 01 00 50 01"},
        AssignmentCase{"ScenarioInMessage",
                       {{1, Set0}, {2, Set0}},
                       Mode::ScenarioInMessage,
                       {{Reply(Reply1, 2, 0), std::nullopt},
                        {Reply(Reply0, 3, 0), std::nullopt},
                        {Reply(Reply0, 2, 0), 2},
                        {Reply(Reply0, 1, 0), 1}},
                       2,
                       "D5 04 01 02 50 01"},
        // A scenario whose table names the other message set, and a mode the
        // feature does not know, refuse the reply.
        AssignmentCase{"WrongMessageSet", {{1, Set1}}, Mode::SeparateMessageSets, {{Reply(Reply0, 1, 0), std::nullopt}}, 1,
                       "EA 04 01 00 50 01"},
        AssignmentCase{"UnknownMode", {{0, Set0}}, static_cast<Mode>(3), {{Reply(Reply0, 0, 0), std::nullopt}}, 0,
                       "D5 04 01 00 50 01"}),
    [](const ::testing::TestParamInfo<AssignmentCase>& test) { return test.param.name; });

TEST(CurrentLoopRepliesTest, TheSettledSetStoresScalingZeroAndOtherSizesAreLoggedWithTheirOwnName) {
    CurrentLoopBed f({{1, Set0}, {2, Set1}}, Mode::SeparateMessageSets);
    // The reply carries word 0x1000, or 1.0, but the settled set has no scaling factor, so zero is
    // cached in its place.
    ASSERT_TRUE(f.feature->ProcessQelMessage(Reply1, Reply(Reply1, 0, 9, 0x1000)));
    ZORV_CurrentLoopParams out{};
    ASSERT_EQ(f.feature->GetCurrentLoopParams(2, &out, 0ms), ResultCode::Success);
    // The unary plus yields a temporary value, so the check does not bind a reference to the field
    // itself.
    EXPECT_EQ(+out.scalingFactor, 0.0f);
    // A cache-only get of a scenario never received is an argument the
    // device cannot answer.
    EXPECT_EQ(f.feature->GetCurrentLoopParams(1, &out, 0ms), ResultCode::InvalidArgument);

    for (const std::uint16_t id : {Reply0, Reply1}) {
        // One byte too few and one too many: the size must match exactly, and a longer packet is
        // not cut down to fit.
        for (const std::size_t size : {23U, 25U}) {
            Bytes packet = Reply(id, 1, 4);
            packet.resize(size);
            EXPECT_FALSE(f.feature->ProcessQelMessage(id, packet));
            const std::string name =
                id == Reply0 ? "HCMSG_MOT_GET_CURRENTLOOPPARAMS" : "HCMSG_MOT_GET_SETTLEDCURRENTLOOPPARAMS";
            EXPECT_TRUE(f.bed.log->WaitFor("Received " + name + " packet with unexpected size (" +
                                               std::to_string(size) + " bytes, expected 24). The packet was ignored.",
                                           60s));
        }
    }
    // The wrongly sized Reply0 packets carried gain 4 for scenario 1. Nothing is cached there, so
    // they were dropped whole.
    EXPECT_FALSE(f.Cached(1).has_value());
}

TEST(CurrentLoopRepliesTest, APhaseChangeAloneNotifiesWithTheScenarioAndUpdatesNoSetting) {
    CurrentLoopBed f({{1, Set0}, {2, Set0}}, Mode::ScenarioInMessage);
    ASSERT_TRUE(f.feature->ProcessQelMessage(Reply0, Reply(Reply0, 2, 3)));
    // The first record of a scenario raises an event for each of its settings, even those whose
    // value is zero. Taking the events also empties the recorder, so the next check sees new ones
    // only.
    EXPECT_EQ(f.notifications.TakeEvents(),
              (std::vector<std::string>{"#4", "controlLoops.current.settled.feedForward",
                                        "controlLoops.current.settled.integral",
                                        "controlLoops.current.settled.integralDeadBand",
                                        "controlLoops.current.settled.integralLimit",
                                        "controlLoops.current.settled.proportional"}));
    Bytes phaseOnly = Reply(Reply0, 2, 3);
    // Byte 8 is the low byte of the phase, which changes from 2 to 1. No setting shows the phase,
    // so only the numbered notification is due.
    phaseOnly[8] = std::byte{1};
    ASSERT_TRUE(f.feature->ProcessQelMessage(Reply0, phaseOnly));
    EXPECT_EQ(f.notifications.TakeEvents(), std::vector<std::string>{"#4"});
    // The same record again raises nothing.
    ASSERT_TRUE(f.feature->ProcessQelMessage(Reply0, phaseOnly));
    EXPECT_TRUE(f.notifications.Events().empty());
}

// ---- Settings per configuration ----

TEST(CurrentLoopSettingsTest, EachConfigurationHasItsScenariosSettingsOnly) {
    struct Case {
        Table table;
        bool deadBand;
        bool scaling;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // The scenario sets the path: 0 has no extra part, 1 adds "normal" and 2 adds "settled". The
    // two flags add or remove the dead band and scaling settings, but the settled scenario has no
    // scaling setting even with the flag on.
    const std::vector<Case> cases{
        {{{0, Set0}},
         true,
         false,
         {"controlLoops.current.proportional", "controlLoops.current.integralDeadBand"},
         {"controlLoops.current.scalingFactor", "controlLoops.current.normal.proportional"}},
        {{{0, Set0}},
         false,
         true,
         {"controlLoops.current.scalingFactor", "controlLoops.current.feedForward"},
         {"controlLoops.current.integralDeadBand"}},
        {{{1, Set0}, {2, Set1}},
         true,
         true,
         {"controlLoops.current.normal.scalingFactor", "controlLoops.current.settled.integralLimit"},
         {"controlLoops.current.settled.scalingFactor", "controlLoops.current.proportional"}},
    };
    for (const Case& c : cases) {
        CurrentLoopBed f(c.table, Mode::SeparateMessageSets, c.deadBand, c.scaling);
        ZORV_Setting setting{};
        for (const std::string& name : c.present) {
            // No reply has been received at this point, so a setting can be looked up before any
            // record is cached.
            EXPECT_EQ(f.feature->GetSetting(name, setting, 0ms), ResultCode::Success) << name;
        }
        for (const std::string& name : c.absent) {
            EXPECT_EQ(f.feature->GetSetting(name, setting, 0ms), ResultCode::InvalidArgument) << name;
        }
    }
    CurrentLoopBed f({{0, Set0}}, Mode::SingleSet, true, true);
    ZORV_Setting deadBand{};
    ASSERT_EQ(f.feature->GetSetting("controlLoops.current.integralDeadBand", deadBand, 0ms), ResultCode::Success);
    EXPECT_STREQ(deadBand.displayName, "Control Loops|Current|Integral Dead Band");
    EXPECT_EQ(+deadBand.scaleType, 1);
    EXPECT_EQ(+deadBand.unit, 7);
    EXPECT_EQ(+deadBand.maxValue.integerValue, 32767);
    ZORV_Setting scaling{};
    ASSERT_EQ(f.feature->GetSetting("controlLoops.current.scalingFactor", scaling, 0ms), ResultCode::Success);
    // The largest word divided by 4096: 65535 / 4096 = 15.999755859375.
    EXPECT_EQ(+scaling.maxValue.floatValue, 15.999755859375f);
}

TEST(CurrentLoopSettingsTest, SettingWritesSendPhaseTwoAndTheScalingWordAsFixedPoint) {
    CurrentLoopBed f({{0, Set0}}, Mode::SingleSet, false, true);
    // The cached record has phase 0, gains 1 to 4, feed forward 5 and scaling 1.0. The phase
    // differs from 2 on purpose, to show that a setting write replaces it.
    ASSERT_TRUE(f.feature->ProcessQelMessage(Reply0, Testing::Hex("D6 04 12 00 81 50 01 00 00 00 01 00 02 00 "
                                                                      "03 00 04 00 05 00 00 00 00 10")));
    f.bed.controller.Expect("D4 04 12 00 D0 01 01 00 02 00 01 00 02 00 03 00 04 00 06 00 00 00 00 10");
    EXPECT_EQ(f.feature->SetSetting("controlLoops.current.feedForward", Integer(6), std::nullopt),
              ResultCode::Success);
    // Feed forward is still 6 although no reply came in between, so a successful write updates the
    // cache that the next one builds on.
    f.bed.controller.Expect("D4 04 12 00 D0 01 01 00 02 00 01 00 02 00 03 00 04 00 06 00 00 00 FF FF");
    EXPECT_EQ(f.feature->SetSetting("controlLoops.current.scalingFactor", Float(15.999755859375f), std::nullopt),
              ResultCode::Success);
    f.bed.controller.Expect("D4 04 12 00 D0 01 01 00 02 00 01 00 02 00 03 00 04 00 06 00 00 00 00 10");
    EXPECT_EQ(f.feature->SetSetting("controlLoops.current.scalingFactor", Float(1.0f), std::nullopt),
              ResultCode::Success);
    // A setting is checked against its maximum first, so 16.0 is refused and the request count
    // stays at three. The bare conversion, tested further down, would wrap it to 0.
    EXPECT_EQ(f.feature->SetSetting("controlLoops.current.scalingFactor", Float(16.0f), std::nullopt),
              ResultCode::InvalidArgument);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
    EXPECT_EQ(f.bed.controller.Requests().size(), 3u);
}

// One batch over both scenarios: one SET each, ascending, each on its own
// cached record (not one mixed record for the last scenario).
TEST(CurrentLoopSettingsTest, ASettingsTextOverBothScenariosSendsOneSetPerScenario) {
    CurrentLoopBed f({{1, Set0}, {2, Set1}}, Mode::SeparateMessageSets);
    ASSERT_TRUE(f.feature->ProcessQelMessage(Reply0, Reply(Reply0, 1, 0x11)));
    ASSERT_TRUE(f.feature->ProcessQelMessage(Reply1, Reply(Reply1, 0, 0x22)));
    // Scenario 1 keeps its gain 0x11 and gets integral 5, with scenario word 1 and scaling 0x1000.
    // Scenario 2 keeps 0x22 and gets feed forward 6, with both last words zero. The text names
    // scenario 2 first, so the sending order does not follow the text.
    f.bed.controller.Expect("D4 04 12 00 D0 01 01 00 02 00 11 00 05 00 00 00 00 00 00 00 01 00 00 10");
    f.bed.controller.Expect("E9 04 12 00 D0 01 01 00 02 00 22 00 00 00 00 00 00 00 06 00 00 00 00 00");
    EXPECT_EQ(f.settings.SetSettings("controlLoops.current.settled.feedForward=6\n"
                                     "controlLoops.current.normal.integral=5\n"),
              ResultCode::Success);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
    EXPECT_EQ(f.bed.controller.Requests().size(), 2u);
}

// ---- Records set whole ----

TEST(CurrentLoopSetTest, TheSettledSetSendsZerosForTheScenarioAndScalingWordsAndCachesTheCallersRecord) {
    CurrentLoopBed f({{1, Set0}, {2, Set1}}, Mode::SeparateMessageSets);
    ZORV_CurrentLoopParams record{1, 2, 3, 4, 5, 6, 1.5f};
    // A record set whole keeps the caller's phase 1, unlike a setting write, which sends 2. The
    // factor 1.5 would be 0x1800, but the settled message carries zero there.
    f.bed.controller.Expect("E9 04 12 00 D0 01 01 00 01 00 02 00 03 00 04 00 05 00 06 00 00 00 00 00");
    ASSERT_EQ(f.feature->SetCurrentLoopParams(2, record), ResultCode::Success);
    ZORV_CurrentLoopParams out{};
    ASSERT_EQ(f.feature->GetCurrentLoopParams(2, &out, 0ms), ResultCode::Success);
    EXPECT_EQ(+out.scalingFactor, 1.5f);
    // A reply then brings the controller's 0.0.
    ASSERT_TRUE(f.feature->ProcessQelMessage(Reply1, Reply(Reply1, 0, 2)));
    ASSERT_EQ(f.feature->GetCurrentLoopParams(2, &out, 0ms), ResultCode::Success);
    EXPECT_EQ(+out.scalingFactor, 0.0f);

    // Neither 0 nor 3 is in the table, so both are refused and the count below stays at one.
    EXPECT_EQ(f.feature->SetCurrentLoopParams(0, record), ResultCode::InvalidArgument);
    EXPECT_EQ(f.feature->SetCurrentLoopParams(3, record), ResultCode::InvalidArgument);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
    EXPECT_EQ(f.bed.controller.Requests().size(), 1u);
}

TEST(CurrentLoopSetTest, ScalingFactorsOutsideTheWordWrapOrSaturateAndNonNumbersAreRefused) {
    struct Case {
        float factor;
        std::uint16_t word;
    };
    // The word is the low 16 bits of factor times 4096. For 16.0 the product 65536 wraps to 0, and
    // for -1.0 the product -4096 becomes 61440. Products beyond the signed 32-bit range stop at
    // its ends first: 1.0e6 gives 0x7FFFFFFF and so 65535, -1.0e6 gives 0x80000000 and so 0.
    for (const Case c : {Case{1.0f, 4096}, Case{15.999755859375f, 65535}, Case{16.0f, 0}, Case{-1.0f, 61440},
                         Case{0.00012f, 0}, Case{1.0e6f, 65535}, Case{-1.0e6f, 0}}) {
        EXPECT_EQ(CurrentLoopParamsDeviceFeature::ConvertScalingFactor_ToInteger(c.factor), c.word) << c.factor;
    }

    CurrentLoopBed f({{0, Set0}}, Mode::SingleSet);
    // The scaling flag is off in this bed, yet the word is sent: the flag governs the setting, not
    // the message.
    f.bed.controller.Expect("D4 04 12 00 D0 01 01 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 FF FF");
    EXPECT_EQ(f.feature->SetCurrentLoopParams(0, ZORV_CurrentLoopParams{2, 0, 0, 0, 0, 0, 1.0e9f}),
              ResultCode::Success);
    // Neither value has a usable product with 4096, so the record is refused before sending, while
    // the huge but finite 1.0e9 above is accepted.
    for (const float refused : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(f.feature->SetCurrentLoopParams(0, ZORV_CurrentLoopParams{2, 0, 0, 0, 0, 0, refused}),
                  ResultCode::InvalidArgument);
    }
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
    EXPECT_EQ(f.bed.controller.Requests().size(), 1u);
}

TEST(CurrentLoopLoadTest, ScenariosLoadInAscendingOrderUntilTheFirstFailure) {
    // The table lists scenario 2 first to show that loading follows the scenario number and not
    // the order given here.
    CurrentLoopBed f({{2, Set1}, {1, Set0}}, Mode::SeparateMessageSets);
    f.bed.controller.Expect("D5 04 01 01 50 01");
    // No reply is scripted, so scenario 1 times out and scenario 2 is never asked for. That leaves
    // a single request.
    EXPECT_EQ(f.feature->LoadParams(100ms), ResultCode::Timeout);
    EXPECT_EQ(f.bed.controller.Requests().size(), 1u);

    // The scenario word 9 does no harm, since this mode matches a reply by its message id.
    f.bed.controller.Expect("D5 04 01 01 50 01").Reply(Reply(Reply0, 9, 1));
    f.bed.controller.Expect("EA 04 01 00 50 01").Reply(Reply(Reply1, 0, 2));
    EXPECT_EQ(f.feature->LoadParams(1000ms), ResultCode::Success);
    EXPECT_EQ(f.Cached(1), 1);
    EXPECT_EQ(f.Cached(2), 2);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

TEST(CurrentLoopUnboundTest, BeforeTheDeviceBindsTheCommandGetAndSetGive19) {
    // The feature is built without a module, so nothing binds its command. Scenario 0 is in the
    // table, so the refusal cannot come from the argument.
    CurrentLoopParamsDeviceFeature feature(FirmwareVersion(), {{0, Set0}}, Mode::SingleSet, true, false,
                                           std::make_shared<Protocol::Qel::StandardQelCommand>());
    ZORV_CurrentLoopParams params{};
    EXPECT_EQ(feature.GetCurrentLoopParams(0, &params, 0ms), ResultCode::NotInitialized);
    EXPECT_EQ(feature.SetCurrentLoopParams(0, params), ResultCode::NotInitialized);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
