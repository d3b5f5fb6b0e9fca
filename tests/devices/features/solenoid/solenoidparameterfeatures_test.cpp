// The solenoid controller's parameter features: the cycle parameters with
// their derived settings, and the header-value operating mode, interlock
// mode and output state.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devices/features/solenoid/solenoidcycleparamsdevicefeature.h"
#include "devices/features/solenoid/solenoidinterlockmodedevicefeature.h"
#include "devices/features/solenoid/solenoidoperatingmodedevicefeature.h"
#include "devices/features/solenoid/solenoidstatedevicefeature.h"
#include "support/hexbytes.h"
#include "support/parameterfeaturebed.h"
#include "support/parameterfeaturesuite.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using namespace Testing::ParameterSuite;
using Testing::Boolean;
using Testing::Integer;
using Testing::ParameterFeatureBed;

// Each row feeds one feature to the shared parameter suite: the set, request and reply message ids
// in that order, the record size in bytes, the notification number and the message name that log
// texts quote. In the cycle row, cycle.continuous and cycle.numberOfCycles both sit at offset 8,
// because the flag has no field of its own: a stored count of 0 means continuous. The interlock
// and state rows list no settings, so only their record handling applies.
std::vector<FeatureCase> SolenoidCases() {
    // These are the labels for the mode values 1 to 4. They don't limit what may be written:
    // ASetSendsEveryTimeAndAnnouncesOnlyChanges has 5 and 255 accepted as well.
    const DiscreteValues modes{{1, "Manual"}, {2, "Single"}, {3, "Auto"}, {4, "Trigger"}};
    return {
        {"SolenoidCycle",
         Maker<SolenoidCycleParamsDeviceFeature>(),
         0x04C3,
         0x04C4,
         0x04C5,
         12,
         92,
         "HCMSG_MOT_GET_SOL_CYCLEPARAMS",
         {{"cycle.onTime", 0, 4, false, 100, 10000000, false, "Cycle|On Duration", 6, 15, {}},
          {"cycle.offTime", 4, 4, false, 100, 10000000, false, "Cycle|Off Duration", 6, 15, {}},
          {"cycle.continuous", 8, 4, false, {}, {}, false, "Cycle|Continuous", 0, 0, {}, ZORV_ValueType_Boolean},
          {"cycle.numberOfCycles", 8, 4, false, 0, 1000000, false, "Cycle|Cycle Count", 0, 4, {}}},
         {"cycle.onTime", "cycle.offTime", "cycle.continuous", "cycle.numberOfCycles"},
         0,
         ResultCode::DataNotLoaded,
         true,
         std::nullopt,
         true},
        {"SolenoidOperatingMode",
         Maker<SolenoidOperatingModeDeviceFeature>(),
         0x04C0,
         0x04C1,
         0x04C2,
         1,
         91,
         "HCMSG_MOT_GET_SOL_OPERATINGMODE",
         {{"solenoid.operatingMode", 0, 1, false, {}, {}, false, "Solenoid|Operating Mode", 0, 0, modes}},
         {"solenoid.operatingMode"},
         0,
         ResultCode::DataNotLoaded,
         true,
         2},
        {"SolenoidInterlockMode",
         Maker<SolenoidInterlockModeDeviceFeature>(),
         0x04C6,
         0x04C7,
         0x04C8,
         1,
         93,
         "HCMSG_MOT_GET_SOL_INTERLOCKMODE",
         {},
         {},
         0,
         ResultCode::DataNotLoaded,
         true,
         2},
        {"SolenoidState",
         Maker<SolenoidStateDeviceFeature>(),
         0x04CB,
         0x04CC,
         0x04CD,
         1,
         94,
         "HCMSG_MOT_GET_SOL_STATE",
         {},
         {},
         0,
         ResultCode::DataNotLoaded,
         true,
         2},
    };
}

// Runs the suite's tests once for each row, so a further solenoid parameter feature gets the
// shared checks by gaining a row above. The tests below cover only what the table can't express.
INSTANTIATE_TEST_SUITE_P(Solenoid, ParameterFeaturesTest, ::testing::ValuesIn(SolenoidCases()), CaseName);

// ---- Cycle parameters: the derived settings ----

class SolenoidCycleParamsTest : public ::testing::Test {
protected:
    // Message id 0x04C4, low byte first, followed by channel 1 in the first parameter byte. Reply
    // expects exactly this request before it answers.
    static constexpr const char* Request = "C4 04 01 00 50 01";

    // Answers one load with on time 1000, off time `off` and `cycles`.
    void Reply(std::uint8_t offLow, std::uint8_t cycles) {
        // The length 0E 00 is 14: two channel bytes and the 12-byte record. All fields are
        // little-endian, so E8 03 00 00 is an on time of 1000. Only the low byte of the off time
        // varies: 0xD0 gives 0x07D0, which is 2000, and 0xD1 gives 2001.
        f_.bed.controller.Expect(Request).Reply("C5 04 0E 00 81 50 01 00 E8 03 00 00 " + Hex(offLow) + " 07 00 00 " +
                                                Hex(cycles) + " 00 00 00");
        // A failed ASSERT returns from this helper only, not from the test that called it, and it
        // compiles only because the helper returns void.
        ASSERT_EQ(f_.feature->LoadParams(1000ms), ResultCode::Success);
    }
    static std::string Hex(std::uint8_t byte) { return Testing::ToHex(Testing::Bytes{std::byte{byte}}); }

    // Reads the count as the setting shows it. That is the remembered count, which differs from
    // the stored field while the record holds 0.
    std::int64_t Cycles() { return f_.Setting("cycle.numberOfCycles").value.integerValue; }
    bool Continuous() { return f_.Setting("cycle.continuous").value.booleanValue != 0; }

    ParameterFeatureBed<SolenoidCycleParamsDeviceFeature> f_{FirmwareVersion()};
};

// The record has one count field for two settings, so the feature must keep the last non-zero
// count beside it. The replies with 5 and then 0 set that up: the field now reads 0, yet the count
// setting still shows 5.
TEST_F(SolenoidCycleParamsTest, ContinuousFollowsAZeroCountAndFalseRestoresTheRememberedCount) {
    Reply(0xD0, 5);
    Reply(0xD0, 0);
    EXPECT_TRUE(Continuous());
    EXPECT_EQ(Cycles(), 5);

    // Clearing the flag has to put some non-zero count into the field, and the remembered 5 goes
    // out in the last four bytes. The times are resent unchanged, since a set message carries the
    // whole record.
    f_.bed.controller.Expect("C3 04 0E 00 D0 01 01 00 E8 03 00 00 D0 07 00 00 05 00 00 00");
    EXPECT_EQ(f_.feature->SetSetting("cycle.continuous", Boolean(false), std::nullopt), ResultCode::Success);
    EXPECT_FALSE(Continuous());

    // A count of 0 written directly cycles without end and keeps the count.
    f_.bed.controller.Expect("C3 04 0E 00 D0 01 01 00 E8 03 00 00 D0 07 00 00 00 00 00 00");
    // Here the 0 is written through the count setting rather than received. The wire carries 0,
    // the flag turns true and the remembered 5 survives, just as after a reply with 0.
    EXPECT_EQ(f_.feature->SetSetting("cycle.numberOfCycles", Integer(0), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(Continuous());
    EXPECT_EQ(Cycles(), 5);
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();
}

// With no non-zero count seen yet there is nothing to restore, so the remembered count starts at
// 1. Were it to start at 0, clearing the flag would send 0 again and the device would stay
// continuous.
TEST_F(SolenoidCycleParamsTest, AFreshFeatureWhoseFirstCountWasZeroRestoresOne) {
    Reply(0xD0, 0);
    EXPECT_EQ(Cycles(), 1);
    f_.bed.controller.Expect("C3 04 0E 00 D0 01 01 00 E8 03 00 00 D0 07 00 00 01 00 00 00");
    EXPECT_EQ(f_.feature->SetSetting("cycle.continuous", Boolean(false), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();
}

TEST_F(SolenoidCycleParamsTest, AChangeOfOneFieldAnnouncesAllFourSettings) {
    Reply(0xD0, 5);
    // Drops the events of the first load, so that the next check sees only those caused by the off
    // time moving from 2000 to 2001.
    f_.notifications.TakeEvents();
    Reply(0xD1, 5);
    // The notification number comes first, then the settings in the table's order. All four are
    // named although only the off time differs, because a change is detected for the record as a
    // whole.
    EXPECT_EQ(f_.notifications.TakeEvents(), (std::vector<std::string>{"#92", "cycle.onTime", "cycle.offTime",
                                                                        "cycle.continuous", "cycle.numberOfCycles"}));
    // The same record once more: it is accepted but raises no event, so announcements depend on a
    // difference and not on arrival.
    Reply(0xD1, 5);
    EXPECT_TRUE(f_.notifications.Events().empty());
}

// The limits belong to the settings, not to the record. SetSetting turns down 99 because the
// table's minimum is 100, while SetSolenoidCycleParams sends and caches the same 99, and the
// setting then shows it even though it could not have been written there.
TEST_F(SolenoidCycleParamsTest, TheRecordSetterSendsWhatTheSettingsRefuse) {
    Reply(0xD0, 5);
    EXPECT_EQ(f_.feature->SetSetting("cycle.onTime", Integer(99), std::nullopt), ResultCode::InvalidArgument);
    f_.bed.controller.Expect("C3 04 0E 00 D0 01 01 00 63 00 00 00 D0 07 00 00 05 00 00 00");
    ASSERT_EQ(f_.feature->SetSolenoidCycleParams(ZORV_SolenoidCycleParams{99, 2000, 5}), ResultCode::Success);
    ZORV_SolenoidCycleParams cached{};
    ASSERT_EQ(f_.feature->GetSolenoidCycleParams(&cached, 0ms), ResultCode::Success);
    // The unary plus yields a temporary, so the assertion, which takes its arguments by reference,
    // does not bind to the struct member itself.
    EXPECT_EQ(+cached.onTime, 99u);
    EXPECT_EQ(+f_.Setting("cycle.onTime").value.integerValue, 99);
    // One above the count setting's maximum of 1000000: 1000001 is 0x000F4241, sent low byte first
    // as 41 42 0F 00.
    f_.bed.controller.Expect("C3 04 0E 00 D0 01 01 00 E8 03 00 00 D0 07 00 00 41 42 0F 00");
    ASSERT_EQ(f_.feature->SetSolenoidCycleParams(ZORV_SolenoidCycleParams{1000, 2000, 1000001}), ResultCode::Success);
    ASSERT_EQ(f_.feature->GetSolenoidCycleParams(&cached, 0ms), ResultCode::Success);
    EXPECT_EQ(+cached.numberOfCycles, 1000001u);
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();
}

// In one batch the two settings say one thing whatever their order, so an
// export (continuous true with the remembered count) imports unchanged.
TEST_F(SolenoidCycleParamsTest, ABatchReadsContinuousAndTheCountTogetherInEitherOrder) {
    Reply(0xD0, 5);
    struct Case {
        bool continuous;
        bool continuousFirst;
        const char* set;
        std::int64_t shownCount;
    };
    // The flag decides what the record carries and the count decides what is remembered. True with
    // 7 sends 0 and shows 7; false with 9 sends 9 and shows 9. Each pair appears in both write
    // orders and must give the same message.
    const Case cases[] = {
        {true, true, "C3 04 0E 00 D0 01 01 00 E8 03 00 00 D0 07 00 00 00 00 00 00", 7},
        {true, false, "C3 04 0E 00 D0 01 01 00 E8 03 00 00 D0 07 00 00 00 00 00 00", 7},
        {false, true, "C3 04 0E 00 D0 01 01 00 E8 03 00 00 D0 07 00 00 09 00 00 00", 9},
        {false, false, "C3 04 0E 00 D0 01 01 00 E8 03 00 00 D0 07 00 00 09 00 00 00", 9},
    };
    std::int32_t batch = 1;
    for (const Case& c : cases) {
        const std::int64_t count = c.continuous ? 7 : 9;
        // Both lambdas capture batch by reference, so they follow the increment at the end of the
        // loop and each case writes into a batch of its own.
        const auto continuous = [&] {
            EXPECT_EQ(f_.feature->SetSetting("cycle.continuous", Boolean(c.continuous), batch), ResultCode::Success);
        };
        const auto cycles = [&] {
            EXPECT_EQ(f_.feature->SetSetting("cycle.numberOfCycles", Integer(count), batch), ResultCode::Success);
        };
        if (c.continuousFirst) {
            continuous();
            cycles();
        } else {
            cycles();
            continuous();
        }
        // Registered only after both writes are made: they just fill the batch, and the single
        // message with the combined record is sent by CompleteBatchUpdate.
        f_.bed.controller.Expect(c.set);
        EXPECT_EQ(f_.feature->CompleteBatchUpdate(batch), ResultCode::Success);
        EXPECT_EQ(Continuous(), c.continuous) << batch;
        EXPECT_EQ(Cycles(), c.shownCount) << batch;
        ++batch;
    }
    // Continuous false afterwards restores the count the batch gave.
    f_.bed.controller.Expect("C3 04 0E 00 D0 01 01 00 E8 03 00 00 D0 07 00 00 09 00 00 00");
    // Written outside a batch, so it is sent at once. The last case already left the count at 9,
    // which shows that a setting write goes out even when it changes nothing.
    EXPECT_EQ(f_.feature->SetSetting("cycle.numberOfCycles", Integer(9), std::nullopt), ResultCode::Success);

    // An abandoned batch leaves the remembered count as it was.
    EXPECT_EQ(f_.feature->SetSetting("cycle.continuous", Boolean(true), batch), ResultCode::Success);
    // The 3 lives only in the pending batch. Abandoning the batch sends no message, and the count
    // setting must still show 9, so a batch may not touch the remembered count before it
    // completes.
    EXPECT_EQ(f_.feature->SetSetting("cycle.numberOfCycles", Integer(3), batch), ResultCode::Success);
    f_.feature->AbandonBatchUpdate(batch);
    EXPECT_EQ(Cycles(), 9);
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();
}

// The remembered count is written while records are stored on one thread and
// read by setting writes on others: every write sees a whole count (the one
// stored records carry), never a torn or stale-initial one.
TEST_F(SolenoidCycleParamsTest, SettingWritesReadTheRememberedCountWhileRecordsAreStored) {
    // Stores a count of 5 before any thread starts. Without it a writer could run first and find
    // the initial 1, as in AFreshFeatureWhoseFirstCountWasZeroRestoresOne.
    ASSERT_EQ(f_.feature->StoreParams(ZORV_SolenoidCycleParams{1000, 2000, 5}), ResultCode::Success);
    std::atomic<bool> storing{true};
    std::thread store([&] {
        for (std::uint32_t i = 0; i < 2000; ++i) {
            // The count alternates between 0 and 5, and either way the remembered count has to be
            // 5: a 0 leaves it alone and a 5 sets it to the same value. The on time runs from 1000
            // to 1006, so successive records differ.
            const ZORV_SolenoidCycleParams record{1000 + (i % 7), 2000, (i % 2) == 0 ? 0u : 5u};
            EXPECT_EQ(f_.feature->StoreParams(record), ResultCode::Success);
        }
        // Ends the writers' loops. The check inside this thread's loop is an EXPECT for that
        // reason: a failing ASSERT would leave the lambda before this line and the writers would
        // never stop.
        storing = false;
    });
    std::vector<std::thread> writers;
    for (std::int32_t w = 0; w < 2; ++w) {
        writers.emplace_back([&, w] {
            // Batch ids start at 1000000 for one writer and 2000000 for the other, which keeps
            // their pending records apart as long as neither makes a million passes.
            for (std::int32_t batch = 1000000 * (w + 1); storing; ++batch) {
                ASSERT_EQ(f_.feature->SetSetting("cycle.continuous", Boolean(false), batch), ResultCode::Success);
                // Looks at the pending record directly instead of completing the batch, so nothing
                // is sent. The bytes are copied into a struct before use, and the count must be 5
                // whether the stored record held 0 or 5 at that moment.
                const auto pending = f_.feature->GetParamsManager().GetExistingParams(batch);
                ASSERT_NE(pending, nullptr);
                ZORV_SolenoidCycleParams record{};
                std::memcpy(&record, pending->data(), sizeof(record));
                EXPECT_EQ(+record.numberOfCycles, 5u);
                f_.feature->AbandonBatchUpdate(batch);
            }
        });
    }
    // The storing thread is joined first because its end is what lets the writers finish. All
    // threads must be joined before the test returns, as their lambdas refer to its locals.
    store.join();
    for (auto& writer : writers) {
        writer.join();
    }
}

// ---- Header values: operating mode, interlock mode, state ----

TEST(SolenoidOperatingModeTest, ASetSendsEveryTimeAndAnnouncesOnlyChanges) {
    ParameterFeatureBed<SolenoidOperatingModeDeviceFeature> f{FirmwareVersion()};
    f.bed.controller.Expect("C0 04 01 03 50 01");
    // The same message is expected twice: the second set of Auto equals the cached mode and is
    // still sent, but it raises no event.
    f.bed.controller.Expect("C0 04 01 03 50 01");
    ASSERT_EQ(f.feature->SetSolenoidOperatingMode(ZORV_SolenoidOperatingMode_Auto), ResultCode::Success);
    EXPECT_EQ(f.notifications.TakeEvents(), (std::vector<std::string>{"#91", "solenoid.operatingMode"}));
    EXPECT_EQ(+f.Setting("solenoid.operatingMode").value.integerValue, 3);
    ASSERT_EQ(f.feature->SetSolenoidOperatingMode(ZORV_SolenoidOperatingMode_Auto), ResultCode::Success);
    EXPECT_TRUE(f.notifications.Events().empty());

    // Values outside the enumeration go out as they are; a setting write
    // takes what the mode's byte holds.
    f.bed.controller.Expect("C0 04 01 05 50 01");
    EXPECT_EQ(f.feature->SetSetting("solenoid.operatingMode", Integer(5), std::nullopt), ResultCode::Success);
    // 260 does not fit the one-byte field and is refused; truncated, it would have gone out as 4,
    // a valid mode. 255 is the largest value the byte holds and is sent as FF.
    EXPECT_EQ(f.feature->SetSetting("solenoid.operatingMode", Integer(260), std::nullopt), ResultCode::InvalidArgument);
    f.bed.controller.Expect("C0 04 01 FF 50 01");
    EXPECT_EQ(f.feature->SetSetting("solenoid.operatingMode", Integer(255), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

TEST(SolenoidOperatingModeTest, AnEightByteReplyIsLoggedAndChangesNothing) {
    ParameterFeatureBed<SolenoidOperatingModeDeviceFeature> f{FirmwareVersion()};
    f.bed.controller.Expect("C1 04 01 00 50 01").Reply("C2 04 02 00 81 50 03 00");
    EXPECT_EQ(f.feature->LoadParams(0ms), ResultCode::Success);
    // The zero wait lets LoadParams return before the reply is handled. Waiting for the log entry
    // proves that the packet was processed, so the checks below can't pass merely because it had
    // not arrived yet.
    EXPECT_TRUE(f.bed.log->WaitFor(
        "Received HCMSG_MOT_GET_SOL_OPERATINGMODE packet with unexpected size (8 bytes, expected 6). "
        "The packet was ignored.",
        60s));
    ZORV_SolenoidOperatingMode mode = 0;
    EXPECT_EQ(f.feature->GetSolenoidOperatingMode(&mode, 0ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(f.notifications.Events().empty());
}

TEST(SolenoidInterlockModeTest, HasNoSettingsAndAnswersFromWhatWasSetOrReceived) {
    ParameterFeatureBed<SolenoidInterlockModeDeviceFeature> f{FirmwareVersion()};
    std::vector<std::shared_ptr<ISettingStore>> stores;
    f.feature->GetSettingStores(stores);
    EXPECT_TRUE(stores.empty());

    ZORV_SolenoidInterlockMode mode = 0;
    EXPECT_EQ(f.feature->GetSolenoidInterlockMode(&mode, 0ms), ResultCode::DataNotLoaded);
    f.bed.controller.Expect("C6 04 01 02 50 01");
    ASSERT_EQ(f.feature->SetSolenoidInterlockMode(ZORV_SolenoidInterlockMode_Disabled), ResultCode::Success);
    ASSERT_EQ(f.feature->GetSolenoidInterlockMode(&mode, 0ms), ResultCode::Success);
    EXPECT_EQ(mode, ZORV_SolenoidInterlockMode_Disabled);
    EXPECT_EQ(f.notifications.TakeEvents(), std::vector<std::string>{"#93"});

    // A reply naming another channel in its first parameter byte is taken.
    f.bed.controller.Expect("C7 04 01 00 50 01").Reply("C8 04 02 01 01 50");
    // A non-zero wait asks the device even though a value is cached: the set above left Disabled,
    // and the result is Enabled from the reply.
    ASSERT_EQ(f.feature->GetSolenoidInterlockMode(&mode, 1000ms), ResultCode::Success);
    EXPECT_EQ(mode, ZORV_SolenoidInterlockMode_Enabled);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

TEST(SolenoidStateTest, ASetIsCachedAtOnceAndRepliesAnnounceOnlyChanges) {
    ParameterFeatureBed<SolenoidStateDeviceFeature> f{FirmwareVersion()};
    f.bed.controller.Expect("CB 04 01 01 50 01");
    ASSERT_EQ(f.feature->SetSolenoidState(ZORV_SolenoidState_On), ResultCode::Success);
    EXPECT_EQ(f.notifications.TakeEvents(), std::vector<std::string>{"#94"});
    ZORV_SolenoidState state = 0;
    ASSERT_EQ(f.feature->GetSolenoidState(&state, 0ms), ResultCode::Success);
    EXPECT_EQ(state, ZORV_SolenoidState_On);

    // A load sends and returns at once; the reply arrives later. Off after
    // On is announced once, an equal reply not at all.
    const Testing::Bytes off = Testing::Hex("CD 04 01 02 01 50");
    f.bed.controller.Expect("CC 04 01 00 50 01").Reply(off);
    // With no output to fill, the call serves only to send the request. Its success says nothing
    // about the reply, so the test then waits for the notification.
    ASSERT_EQ(f.feature->GetSolenoidState(nullptr, 0ms), ResultCode::Success);
    ASSERT_TRUE(f.notifications.WaitFor(ZORV_NotificationId_SolenoidStateChanged, 60s));
    // Feeds the same reply in again by hand. It returns true because the message was taken, while
    // the single #94 below shows that the equal value was not announced.
    EXPECT_TRUE(f.feature->ProcessQelMessage(0x04CD, off));
    EXPECT_EQ(f.notifications.TakeEvents(), std::vector<std::string>{"#94"});
    ASSERT_EQ(f.feature->GetSolenoidState(&state, 0ms), ResultCode::Success);
    EXPECT_EQ(state, ZORV_SolenoidState_Off);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

// The one-byte caches are the engine's guarded cache: a storing thread
// (replies and sets) against readers sees only whole values.
TEST(SolenoidOperatingModeTest, ReadersSeeOnlyStoredValuesWhileAnotherThreadStores) {
    ParameterFeatureBed<SolenoidOperatingModeDeviceFeature> f{FirmwareVersion()};
    f.bed.controller.Allow("C0 04 01 ?? 50 01");
    // Gives the cache a value before the reader starts, since a read of an empty cache would fail
    // with DataNotLoaded.
    ASSERT_EQ(f.feature->SetSolenoidOperatingMode(1), ResultCode::Success);
    std::atomic<bool> storing{true};
    std::thread store([&] {
        for (int i = 0; i < 2000; ++i) {
            // The modes cycle through 1 to 4. Even passes store 1 or 3 as replies and odd passes
            // store 2 or 4 as sets, so both ways into the cache are exercised against the readers.
            const std::uint8_t mode = static_cast<std::uint8_t>(1 + i % 4);
            if (i % 2 == 0) {
                EXPECT_TRUE(f.feature->ProcessQelMessage(
                    0x04C2, Testing::Bytes{std::byte{0xC2}, std::byte{0x04}, std::byte{0x01}, std::byte{mode},
                                           std::byte{0x01}, std::byte{0x50}}));
            } else {
                EXPECT_EQ(f.feature->SetSolenoidOperatingMode(mode), ResultCode::Success);
            }
        }
        storing = false;
    });
    std::thread read([&] {
        while (storing) {
            ZORV_SolenoidOperatingMode mode = 0;
            ASSERT_EQ(f.feature->GetSolenoidOperatingMode(&mode, 0ms), ResultCode::Success);
            EXPECT_TRUE(mode >= 1 && mode <= 4) << +mode;
            // Reads through the setting as well as the getter, since both must show a stored mode
            // while the other thread writes.
            const std::int64_t shown = f.Setting("solenoid.operatingMode").value.integerValue;
            EXPECT_TRUE(shown >= 1 && shown <= 4) << shown;
        }
    });
    store.join();
    read.join();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
