/*
 * Runs the parameter features against a scripted controller and checks the bytes they send, the
 * records they keep and the notifications they raise. A test builds a bed, scripts a request with
 * Expect before the call that sends it, makes the call, then asserts Met() so that scripted
 * traffic and real traffic agree. The feature's cached record carries over from step to step: a
 * later SET is built from what an earlier reply or SET left there, so steps cannot be reordered
 * freely. Recorded events also pile up, and TakeEvents() empties them so that the next check sees
 * only what followed. Hex strings are whole messages with multi-byte fields low byte first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/drive/currentloopparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/io/wybornauxioconfigurationparamsdevicefeature.h"
#include "devices/features/piezo/outputvoltagecontrolsourceparamsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/fakedevicecounts.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/parameterfeaturebed.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"
#include "support/testloopparamsfeature.h"
#include "support/testmodefeature.h"
#include "support/teststageparamsfeature.h"

// The forms of the parameter engine, each on a test feature with the wire
// shape of a real one.
namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::ScriptedModuleBed;

using Testing::Boolean;
using Testing::Float;
using Testing::Integer;
using Testing::Text;

// A feature of type F on a scripted controller, with its notifications
// recorded by name.
template <typename F>
using FormBed = Testing::ParameterFeatureBed<F>;

// ---- Indexed records (position-loop shape: index after the record) ----

// Remembers the index that notification 39 carries, read while its block
// is valid.
class IndexNotifications : public Testing::NotificationRecorder {
public:
    void ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override {
        // For this notification param1 is the address of a two-byte block and param2 is its size,
        // so both are checked before the read. The index is copied out during the call because the
        // block is not valid afterwards, and memcpy makes no demand on its alignment.
        if (id == 39 && param2 == 2 && param1 != 0) {
            std::uint16_t index = 0;
            std::memcpy(&index, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(param1)), sizeof(index));
            indices.push_back(index);
        }
        // Passing the call on keeps the base recorder working as usual next to the index capture.
        NotificationRecorder::ConsumeNotification(id, param1, param2);
    }
    std::vector<std::uint16_t> indices;
};

// The 34-byte reply for `scenario` with proportional `p` and errorLimit `e`.
std::string LoopReply(std::uint8_t scenario, std::uint8_t p, std::uint8_t e) {
    // Six header bytes come first, with 1C 00 giving the 28 data bytes that follow. The channel
    // word sits at offset 6, proportional at 8, errorLimit at 26 and the scenario at 30, so the
    // scenario comes after the record rather than before it. Since p and e fill only the low byte
    // of their fields, values up to 255 can be scripted.
    return "D9 04 1C 00 81 50 01 00 " + Testing::ToHex(Testing::Bytes{std::byte{p}}) +
           " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 " + Testing::ToHex(Testing::Bytes{std::byte{e}}) +
           " 00 00 00 " + Testing::ToHex(Testing::Bytes{std::byte{scenario}}) + " 00 00 00";
}

TEST(IndexedParameterFormTest, RequestsCarryTheIndexAndRepliesForAnUnlistedIndexEndNoWait) {
    FormBed<Testing::TestLoopParamsFeature> f(std::vector<std::uint16_t>{1, 2});
    Testing::TestLoopParams out{};
    // Never received, and not listed: 12, nothing sent.
    EXPECT_EQ(f.feature->GetLoopParams(2, &out, 0ms), ResultCode::InvalidArgument);
    // Index 3 is refused even with time to wait, because the list is checked before anything goes
    // out. Index 2 above is listed and fails only because a 0ms call reads the cache, which is
    // still empty.
    EXPECT_EQ(f.feature->GetLoopParams(3, &out, 100ms), ResultCode::InvalidArgument);
    EXPECT_TRUE(f.bed.controller.Requests().empty());

    // The request asks for index 2 in its fourth byte but the reply names 3. The feature goes by
    // the index in the reply, so the wait for 2 runs on to its timeout.
    f.bed.controller.Expect("D8 04 01 02 50 01").Reply(LoopReply(3, 7, 9));
    EXPECT_EQ(f.feature->GetLoopParams(2, &out, 200ms), ResultCode::Timeout);
    f.bed.controller.Expect("D8 04 01 02 50 01").Reply(LoopReply(2, 7, 9));
    ASSERT_EQ(f.feature->GetLoopParams(2, &out, 1000ms), ResultCode::Success);
    // The unary plus hands EXPECT_EQ a promoted copy. The macro binds its arguments by reference,
    // which a packed field would not allow, and a one-byte integer would otherwise print as a
    // character.
    EXPECT_EQ(+out.proportional, 7);
    EXPECT_EQ(+out.errorLimit, 9u);
    // The reply for 2 fills only that slot, so index 1 still has nothing to return.
    EXPECT_EQ(f.feature->GetLoopParams(1, &out, 0ms), ResultCode::InvalidArgument);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();

    // Per-index settings under their key bases and name parts; only the
    // listed indices have them.
    EXPECT_EQ(+f.Setting("controlLoops.position.accelerating.errorLimit").value.integerValue, 9);
    // A listed index has its setting from the start, only without a value until a record arrives.
    // The two names below differ from that: one lacks the scenario part and the other belongs to
    // index 3, which this feature was not given, so both are refused as unknown.
    EXPECT_EQ(f.Setting("controlLoops.position.stationary.errorLimit").isValueSet, 0);
    ZORV_Setting absent{};
    EXPECT_EQ(f.feature->GetSetting("controlLoops.position.errorLimit", absent, 0ms), ResultCode::InvalidArgument);
    EXPECT_EQ(f.feature->GetSetting("controlLoops.position.atconstantvelocity.errorLimit", absent, 0ms),
              ResultCode::InvalidArgument);
}

TEST(IndexedParameterFormTest, SetsCarryTheIndexAndPaddingAndTheNotificationCarriesTheIndex) {
    FormBed<Testing::TestLoopParamsFeature> f(std::vector<std::uint16_t>{1, 2, 3});
    IndexNotifications indices;
    f.feature->RegisterNotificationConsumer(&indices);

    Testing::TestLoopParams record{};
    // Distinct bytes in each value expose a wrong byte order or offset: 0x0102 must appear as 02
    // 01 right after the channel word, and 0x0A0B0C0D as 0D 0C 0B 0A just before the index 3.
    record.proportional = 0x0102;
    record.errorLimit = 0x0A0B0C0D;
    f.bed.controller.Expect(
        "D7 04 1C 00 D0 01 01 00 02 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0D 0C 0B 0A 03 00 00 00");
    ASSERT_EQ(f.feature->SetLoopParams(3, record), ResultCode::Success);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
    EXPECT_EQ(indices.indices, std::vector<std::uint16_t>{3});
    // No record was cached for index 3, so its settings go from unset to set and are all raised,
    // even integralLimit, whose value is 0. The numbered notification comes before them.
    EXPECT_EQ(f.notifications.TakeEvents(),
              (std::vector<std::string>{"#39", "controlLoops.position.atconstantvelocity.proportional",
                                        "controlLoops.position.atconstantvelocity.integralLimit",
                                        "controlLoops.position.atconstantvelocity.errorLimit"}));
    // The local recorder is destroyed before the bed, so it has to be taken off the feature while
    // both still exist.
    f.feature->UnregisterNotificationConsumer(&indices);
}

TEST(IndexedParameterFormTest, LoadGoesThroughTheListInOrderAndStopsAtTheFirstFailure) {
    // The list is deliberately unsorted, so requests for 3 and then 1 show that loading follows
    // the given order and not the numeric one.
    FormBed<Testing::TestLoopParamsFeature> f(std::vector<std::uint16_t>{3, 1, 2});
    f.bed.controller.Expect("D8 04 01 03 50 01").Reply(LoopReply(3, 1, 1));
    // With no reply scripted, the load times out here. Index 2 is then never asked for, which is
    // why the request count below is 2.
    f.bed.controller.Expect("D8 04 01 01 50 01");
    EXPECT_EQ(f.feature->LoadParams(200ms), ResultCode::Timeout);
    EXPECT_EQ(f.bed.controller.Requests().size(), 2u);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

TEST(IndexedParameterFormTest, SettingWritesLoadWhenNothingIsCachedAndABatchSendsOneSetPerIndex) {
    FormBed<Testing::TestLoopParamsFeature> f(std::vector<std::uint16_t>{1, 2});
    // Nothing cached: the write loads every scenario and is tried again.
    f.bed.controller.Expect("D8 04 01 01 50 01").Reply(LoopReply(1, 1, 1));
    f.bed.controller.Expect("D8 04 01 02 50 01").Reply(LoopReply(2, 2, 2));
    // The SET carries the new proportional 5 together with errorLimit 2 from the reply just
    // loaded. A setting write changes one field of a cached record and sends the whole record, so
    // it needs the load first.
    f.bed.controller.Expect(
        "D7 04 1C 00 D0 01 01 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00 02 00 00 00");
    EXPECT_EQ(f.feature->SetSetting("controlLoops.position.accelerating.proportional", Integer(5), std::nullopt),
              ResultCode::Success);

    // One batch over both scenarios: one SET each, ascending.
    constexpr std::int32_t Batch = 4;
    // Writes under a batch number send nothing yet; they collect until CompleteBatchUpdate.
    // Scenario 2 is edited first here so that the ascending send order cannot be mistaken for edit
    // order.
    EXPECT_EQ(f.feature->SetSetting("controlLoops.position.accelerating.errorLimit", Integer(6), Batch),
              ResultCode::Success);
    EXPECT_EQ(f.feature->SetSetting("controlLoops.position.stationary.errorLimit", Integer(7), Batch),
              ResultCode::Success);
    EXPECT_EQ(f.feature->SetSetting("controlLoops.position.stationary.proportional", Integer(8), Batch),
              ResultCode::Success);
    // Both edits to index 1 are merged into one message with proportional 8 and errorLimit 7. The
    // message for index 2 keeps the proportional 5 from the earlier write beside its new
    // errorLimit 6.
    f.bed.controller.Expect(
        "D7 04 1C 00 D0 01 01 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07 00 00 00 01 00 00 00");
    f.bed.controller.Expect(
        "D7 04 1C 00 D0 01 01 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 06 00 00 00 02 00 00 00");
    EXPECT_EQ(f.feature->CompleteBatchUpdate(Batch), ResultCode::Success);
    // Two requests from the load, one single SET and two batch SETs make five, so no batch write
    // was sent early.
    EXPECT_EQ(f.bed.controller.Requests().size(), 5u);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

// ---- Reply-to-index and payload hooks (on the current loop) ----

using Variant = CurrentLoopParamsVariant;
using Mode = CurrentLoopParamsControllerMode;

TEST(ReplyIndexHookTest, TheScenarioWordAssignsTheReplyAndTheScalingWordIsFixedPoint) {
    FormBed<CurrentLoopParamsDeviceFeature> f(
        FirmwareVersion(),
        CurrentLoopParamsDeviceFeature::ScenarioTable{{1, Variant::CurrentLoopMessages},
                                                      {2, Variant::CurrentLoopMessages}},
        Mode::ScenarioInMessage, true, true);
    // A reply of the other message set carries no scenario: refused.
    f.bed.controller.Expect("D5 04 01 02 50 01")
        .Reply("EB 04 12 00 81 50 01 00 02 00 03 00 00 00 00 00 00 00 00 00 02 00 00 20")
        .Reply("D6 04 12 00 81 50 01 00 02 00 03 00 00 00 00 00 00 00 00 00 02 00 00 20");
    ZORV_CurrentLoopParams out{};
    ASSERT_EQ(f.feature->GetCurrentLoopParams(2, &out, 1000ms), ResultCode::Success);
    EXPECT_EQ(+out.proportional, 3);
    EXPECT_EQ(+out.scalingFactor, 2.0f);
    EXPECT_EQ(+f.Setting("controlLoops.current.settled.proportional").value.integerValue, 3);
    EXPECT_EQ(f.feature->GetCurrentLoopParams(1, &out, 0ms), ResultCode::InvalidArgument);

    ZORV_CurrentLoopParams record{};
    // The phase is 2 while the SET is for scenario 1, so the two words cannot be confused: 02 00
    // follows the channel and 01 00 comes just before the scaling. The factor 1.5 becomes 1.5 *
    // 4096 = 6144, or 0x1800, sent as 00 18.
    record.phase = 2;
    record.integral = 0x0102;
    record.scalingFactor = 1.5f;
    f.bed.controller.Expect("D4 04 12 00 D0 01 01 00 02 00 00 00 02 01 00 00 00 00 00 00 01 00 00 18");
    EXPECT_EQ(f.feature->SetCurrentLoopParams(1, record), ResultCode::Success);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

TEST(ReplyIndexHookTest, SeparateMessageSetsServeOneScenarioEach) {
    FormBed<CurrentLoopParamsDeviceFeature> f(
        FirmwareVersion(),
        CurrentLoopParamsDeviceFeature::ScenarioTable{{1, Variant::CurrentLoopMessages},
                                                      {2, Variant::SettledCurrentLoopMessages}},
        Mode::SeparateMessageSets, true, true);
    // Here the message id alone tells the scenario, so the request's fourth byte and the reply's
    // scenario word are both 0. The last word is 0x2000 as in the test above, yet scalingFactor
    // must read 0, because this mode does not take it from the message.
    f.bed.controller.Expect("EA 04 01 00 50 01")
        .Reply("EB 04 12 00 81 50 01 00 02 00 04 00 00 00 00 00 00 00 00 00 00 00 00 20");
    ZORV_CurrentLoopParams out{};
    ASSERT_EQ(f.feature->GetCurrentLoopParams(2, &out, 1000ms), ResultCode::Success);
    EXPECT_EQ(+out.proportional, 4);
    EXPECT_EQ(+out.scalingFactor, 0.0f);

    // Phase 2 comes from the cached reply and only proportional changes. The scenario and scaling
    // words go out as 0.
    f.bed.controller.Expect("E9 04 12 00 D0 01 01 00 02 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(f.feature->SetSetting("controlLoops.current.settled.proportional", Integer(5), std::nullopt),
              ResultCode::Success);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

// ---- Header values (solenoid operating-mode shape) ----

TEST(HeaderValueParameterFormTest, TheValueTravelsInAParameterByteAndRepliesAreExactlySixBytes) {
    FormBed<Testing::TestModeFeature> f(false);
    // The same message is scripted twice because setting an unchanged value must still reach the
    // device, although it raises no further events.
    f.bed.controller.Expect("C0 04 01 03 50 01");
    f.bed.controller.Expect("C0 04 01 03 50 01");
    ASSERT_EQ(f.feature->SetMode(3), ResultCode::Success);
    EXPECT_EQ(f.notifications.TakeEvents(), (std::vector<std::string>{"#91", "solenoid.operatingMode"}));
    ASSERT_EQ(f.feature->SetMode(3), ResultCode::Success);  // sent again, nothing raised
    EXPECT_TRUE(f.notifications.Events().empty());

    // A 7-byte reply is logged and ignored; a 6-byte one naming another
    // channel is taken.
    f.bed.controller.Expect("C1 04 01 00 50 01").Reply("C2 04 01 00 81 50 04").Reply("C2 04 07 02 01 50");
    std::uint8_t mode = 0;
    ASSERT_EQ(f.feature->GetMode(&mode, 1000ms), ResultCode::Success);
    EXPECT_EQ(+mode, 2);
    // The wait succeeds as soon as the line appears; the long limit only matters if it never does.
    EXPECT_TRUE(f.bed.log->WaitFor(
        "Received HCMSG_MOT_GET_SOL_OPERATINGMODE packet with unexpected size (7 bytes, expected 6). "
        "The packet was ignored.",
        60s));

    // The setting has no bounds (carried as 0, flags clear) and takes what
    // the parameter byte holds.
    const ZORV_Setting setting = f.Setting("solenoid.operatingMode");
    EXPECT_EQ(setting.hasMin, 0);
    EXPECT_EQ(setting.hasMax, 0);
    EXPECT_EQ(+setting.minValue.integerValue, 0);
    EXPECT_EQ(+setting.maxValue.integerValue, 0);
    // One byte holds 0 to 255, so 260 is refused before sending instead of being cut down to 4.
    // The largest value, 255, goes out as FF below.
    EXPECT_EQ(f.feature->SetSetting("solenoid.operatingMode", Integer(260), std::nullopt), ResultCode::InvalidArgument);
    f.bed.controller.Expect("C0 04 01 FF 50 01");
    EXPECT_EQ(f.feature->SetSetting("solenoid.operatingMode", Integer(255), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

TEST(HeaderValueParameterFormTest, AValueInTheFirstParameterByteIsSentAsValueAndZero) {
    FormBed<Testing::TestModeFeature> f(true);
    f.bed.controller.Expect("C0 04 03 00 50 01");
    ASSERT_EQ(f.feature->SetMode(3), ResultCode::Success);
    // The request for the value is the same as in the other layout; only where the reply holds it
    // moves, here to the third byte with a zero after it.
    f.bed.controller.Expect("C1 04 01 00 50 01").Reply("C2 04 02 00 01 50");
    std::uint8_t mode = 0;
    ASSERT_EQ(f.feature->GetMode(&mode, 1000ms), ResultCode::Success);
    EXPECT_EQ(+mode, 2);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

// ---- Value transforms and text fields ----

class TransformedSettingsTest : public ::testing::Test {
protected:
    // lockState 2, flags 0x8000, scale 2.5 (163840), a full 16-byte part
    // number.
    static constexpr const char* Reply =
        "02 7E 1A 00 81 50 01 00 02 00 00 80 00 80 02 00 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50";
    static constexpr const char* Request = "01 7E 01 00 50 01";

    // Returns void because the ASSERT macros leave the function with a plain return. Tests call it
    // first, so that later writes have a cached record to build on.
    void Load() {
        f_.bed.controller.Expect(Request).Reply(Reply);
        ASSERT_EQ(f_.feature->LoadParams(1000ms), ResultCode::Success);
    }

    // GoogleTest makes a new fixture object for each test, so the cache and the script start empty
    // every time.
    FormBed<Testing::TestStageParamsFeature> f_;
};

TEST_F(TransformedSettingsTest, ReadsAndExportsShowTheTransformedValues) {
    Load();
    // The lock word 2 reads as unlocked, and the set flag 0x8000 reads as autoIdentPresent false,
    // so that flag is inverted. The scale is 16.16 fixed point: 163840 / 65536 = 2.5.
    EXPECT_EQ(+f_.Setting("stage.locked").value.booleanValue, 0);
    EXPECT_EQ(+f_.Setting("stage.autoIdentPresent").value.booleanValue, 0);
    EXPECT_EQ(static_cast<float>(f_.Setting("stage.scale").value.floatValue), 2.5f);
    // A full field has no terminator and is not read past.
    EXPECT_STREQ(f_.Setting("stage.partNumber").value.stringValue, "ABCDEFGHIJKLMNOP");
    std::string text;
    ASSERT_EQ(f_.settings.GetSettings(text, ZORV_SettingStringFormat_SemiStructured, true), ResultCode::Success);
    EXPECT_EQ(text,
              "stage.autoIdentPresent=0\nstage.locked=0\nstage.partNumber=ABCDEFGHIJKLMNOP\nstage.scale=2.5\n");

    // The change test compares the transformed values: 2 -> 3 is still
    // unlocked, so only the notification goes out.
    f_.notifications.TakeEvents();
    f_.bed.controller.Expect(Request).Reply(
        "02 7E 1A 00 81 50 01 00 03 00 00 80 00 80 02 00 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50");
    ASSERT_EQ(f_.feature->LoadParams(1000ms), ResultCode::Success);
    EXPECT_EQ(f_.notifications.Events(), std::vector<std::string>{"#126"});
}

TEST_F(TransformedSettingsTest, WritesGoThroughTheTransformsAndTextIsBoundedAndPadded) {
    Load();
    // Each expected message keeps the edits before it. Locking writes 1 to the lock word,
    // autoIdentPresent true then clears 0x8000, and scale 1.5 becomes 98304, or 0x00018000, sent
    // as 00 80 01 00.
    f_.bed.controller.Expect(
        "00 7E 1A 00 D0 01 01 00 01 00 00 80 00 80 02 00 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50");
    EXPECT_EQ(f_.feature->SetSetting("stage.locked", Boolean(true), std::nullopt), ResultCode::Success);
    f_.bed.controller.Expect(
        "00 7E 1A 00 D0 01 01 00 01 00 00 00 00 80 02 00 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50");
    EXPECT_EQ(f_.feature->SetSetting("stage.autoIdentPresent", Boolean(true), std::nullopt), ResultCode::Success);
    f_.bed.controller.Expect(
        "00 7E 1A 00 D0 01 01 00 01 00 00 00 00 80 01 00 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50");
    EXPECT_EQ(f_.feature->SetSetting("stage.scale", Float(1.5f), std::nullopt), ResultCode::Success);
    // The short text overwrites the whole 16-byte field, with zeros after XY, so nothing of the
    // old part number is left behind.
    f_.bed.controller.Expect(
        "00 7E 1A 00 D0 01 01 00 01 00 00 00 00 80 01 00 58 59 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(f_.feature->SetSetting("stage.partNumber", Text("XY"), std::nullopt), ResultCode::Success);
    // Seventeen characters do not fit the field and are refused, not shortened. The count of five
    // below, one load and four SETs, shows that nothing was sent.
    EXPECT_EQ(f_.feature->SetSetting("stage.partNumber", Text("ABCDEFGHIJKLMNOPQ"), std::nullopt),
              ResultCode::InvalidArgument);
    EXPECT_EQ(f_.bed.controller.Requests().size(), 5u);
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();
}

// ---- Wire hooks (control-source shape with a knob bit mask) ----

TEST(WireHookParameterFormTest, TheKnobTravelsInTheMaskBitAndAnyBitChangeUpdatesBothSettings) {
    // The mask 4 names the wire bit for the knob, while the record keeps the knob at 0x0002. The
    // wire word 0x0004 is therefore read back as 0x0002.
    FormBed<Piezo::OutputVoltageControlSourceParamsDeviceFeature> f(FirmwareVersion(), std::optional<std::uint16_t>{4});
    f.bed.controller.Expect("53 06 01 00 50 01").Reply("54 06 04 00 81 50 01 00 04 00");
    ZORV_PZ_OutputVoltageControlSourceParams word{};
    ASSERT_EQ(f.feature->GetOutputVoltageControlSourceParams(&word, 1000ms), ResultCode::Success);
    EXPECT_EQ(word.controlSource, 0x0002);
    EXPECT_EQ(+f.Setting("outputVoltage.controlSource.knob").value.booleanValue, 1);

    f.notifications.TakeEvents();
    // The record 0x0023 is 0x20 + 0x02 + 0x01. Only the knob bit moves, from 0x02 to 0x04, which
    // gives 0x25 on the wire.
    f.bed.controller.Expect("52 06 04 00 D0 01 01 00 25 00");
    ASSERT_EQ(f.feature->SetOutputVoltageControlSourceParams({0x0023}), ResultCode::Success);
    // The knob was already on and stays on, yet its setting is raised too, since any change to the
    // word updates both.
    EXPECT_EQ(f.notifications.TakeEvents(),
              (std::vector<std::string>{"#30", "outputVoltage.controlSource.externalSignal",
                                        "outputVoltage.controlSource.knob"}));
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

// ---- Announce order (the universal controller's auxiliary I/O) ----

TEST(AnnounceHookTest, SettingsGoOutBeforeTheFeaturesTwoNotifications) {
    Testing::FakeDeviceCounts counts;
    // Four user outputs give the four userOutput settings expected below.
    counts.auxIoUserOutputs = 4;
    counts.logicalChannels = 3;
    FormBed<WybornAuxIoConfigurationParamsDeviceFeature> f(FirmwareVersion(), counts, counts);
    // The data is channel 0x10, encoder output 0 and the output bits 5. Binary 0101 turns on
    // outputs 1 and 3 and leaves 2 and 4 off.
    f.bed.controller.Expect("67 02 01 00 50 01").Reply("68 02 06 00 81 50 10 00 00 00 05 00");
    ASSERT_EQ(f.feature->LoadParams(1000ms), ResultCode::Success);
    // Unlike the features above, which put the numbered notification first, this one raises its
    // settings first. Settings that arrive as 0 are raised as well, because they had no value
    // before.
    EXPECT_EQ(f.notifications.TakeEvents(),
              (std::vector<std::string>{"auxIo.encoderOutput", "auxIo.userOutput1", "auxIo.userOutput2",
                                        "auxIo.userOutput3", "auxIo.userOutput4", "#2", "#76"}));
    EXPECT_EQ(+f.Setting("auxIo.userOutput3").value.booleanValue, 1);
    EXPECT_EQ(+f.Setting("auxIo.userOutput2").value.booleanValue, 0);
    // The same record again raises nothing.
    EXPECT_EQ(f.feature->StoreParams(AuxIoConfigurationParamsPacket{16, 0, 5}), ResultCode::Success);
    EXPECT_TRUE(f.notifications.Events().empty());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
