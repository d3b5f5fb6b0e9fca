/*
 * Checks the position loop feature when it serves several scenarios, each with its own cached
 * record and its own nine settings. The fixture builds a device with scenarios 1, 2 and 3, and its
 * Request and Reply helpers write the packets for one scenario. The tests follow the scenario
 * number through setting names, loading, direct reads and writes, notifications and batches.
 * Requests and events add up over a test, so counts include earlier steps unless the recorder has
 * been emptied.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/drive/positionloopparamsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::Integer;

// Remembers the scenarios that notification 39 carries, read while the block
// is valid.
class ScenarioNotifications : public Testing::NamedNotificationRecorder {
public:
    void ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override {
        if (id == ZORV_NotificationId_PositionLoopParamsChanged) {
            // 0xFFFF marks a notification whose block is absent or not two bytes long. It is none
            // of the scenarios used here, so such a notification fails the comparison instead of
            // passing unnoticed.
            std::uint16_t scenario = 0xFFFF;
            if (param1 != 0 && param2 == 2) {
                std::memcpy(&scenario, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(param1)), 2);
            }
            scenarios.push_back(scenario);
        }
        // Passes the notification on, as the base class builds the list of events that TakeEvents
        // returns.
        NamedNotificationRecorder::ConsumeNotification(id, param1, param2);
    }
    std::vector<std::uint16_t> scenarios;
};

// A device with scenarios 1, 2 and 3 at 0x50, channel 1.
class PositionLoopParamsDeviceFeatureTest : public ::testing::Test {
protected:
    PositionLoopParamsDeviceFeatureTest()
        : feature_(bed_.module.Add(std::make_shared<PositionLoopParamsDeviceFeature>(
              FirmwareVersion(), std::vector<ZORV_PositionLoopScenario>{1, 2, 3},
              std::make_shared<Protocol::Qel::StandardQelCommand>()))) {
        // Attached before Initialize, so that nothing announced from then on is missed. The
        // feature holds a plain pointer to the recorder, and the destructor detaches it before the
        // members are destroyed.
        feature_->RegisterNotificationConsumer(&notifications_);
        bed_.Initialize();
    }
    ~PositionLoopParamsDeviceFeatureTest() override { feature_->UnregisterNotificationConsumer(&notifications_); }

    // The 34-byte reply for `scenario`: proportional `p`, errorLimit `e`.
    static std::string Reply(std::uint8_t scenario, std::uint8_t p, std::uint8_t e) {
        const auto hex = [](std::uint8_t value) { return Testing::ToHex(Testing::Bytes{std::byte{value}}); };
        return "D9 04 1C 00 81 50 01 00 " + hex(p) + " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 " +
               hex(e) + " 00 00 00 " + hex(scenario) + " 00 00 00";
    }
    // The scenario travels in the header byte after the channel, so a request has no data part. In
    // the reply and the set it comes after the record instead.
    static std::string Request(std::uint8_t scenario) {
        return "D8 04 01 " + Testing::ToHex(Testing::Bytes{std::byte{scenario}}) + " 50 01";
    }

    // Returns the names in the order in which the feature hands out its stores, which is what the
    // first test checks.
    std::vector<std::string> SettingNames() const {
        std::vector<std::shared_ptr<ISettingStore>> stores;
        feature_->GetSettingStores(stores);
        std::vector<std::string> names;
        for (const auto& store : stores) {
            names.push_back(store->GetName());
        }
        return names;
    }

    Testing::ScriptedModuleBed bed_;
    std::shared_ptr<PositionLoopParamsDeviceFeature> feature_;
    ScenarioNotifications notifications_;
};

TEST_F(PositionLoopParamsDeviceFeatureTest, EachListedScenarioHasNineSettingsUnderItsNamePart) {
    const std::vector<std::string> names = SettingNames();
    // ASSERT and not EXPECT, because front(), back() and the index below need a list of the full
    // length. Three scenarios with nine settings each make 27.
    ASSERT_EQ(names.size(), 27u);
    EXPECT_EQ(names.front(), "controlLoops.position.stationary.proportional");
    // The settings are grouped by scenario in list order, and within a group they follow the
    // record. Index 9 + 2 skips the first group and picks the third field of the second.
    EXPECT_EQ(names[9 + 2], "controlLoops.position.accelerating.integralLimit");
    EXPECT_EQ(names.back(), "controlLoops.position.atconstantvelocity.errorLimit");

    ZORV_Setting setting{};
    EXPECT_EQ(feature_->GetSetting("controlLoops.position.accelerating.integralLimit", setting, 0ms),
              ResultCode::Success);
    EXPECT_STREQ(setting.displayName, "Control Loops|Position|Accelerating|Integral Limit");
    EXPECT_EQ(feature_->GetSetting("controlLoops.position.proportional", setting, 0ms), ResultCode::InvalidArgument);
}

TEST_F(PositionLoopParamsDeviceFeatureTest, LoadAsksEachScenarioInListOrderAndStopsAtTheFirstFailure) {
    bed_.controller.Expect(Request(1)).Reply(Reply(1, 1, 1));
    bed_.controller.Expect(Request(2)).Reply(Reply(2, 2, 2));
    bed_.controller.Expect(Request(3)).Reply(Reply(3, 3, 3));
    EXPECT_EQ(feature_->LoadParams(1000ms), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();

    bed_.controller.Expect(Request(1)).Reply(Reply(1, 1, 1));
    bed_.controller.Expect(Request(2));
    // The second request has no reply scripted, so the load runs into its timeout. The count below
    // is three requests from the first load and two from this one.
    EXPECT_EQ(feature_->LoadParams(100ms), ResultCode::Timeout);
    EXPECT_EQ(bed_.controller.Requests().size(), 5u);  // scenario 3 not asked again
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(PositionLoopParamsDeviceFeatureTest, ScenariosOutsideTheListAndScenariosNeverReceivedGive12) {
    ZORV_PositionLoopParams out{};
    // The scenario is checked before anything is sent: even with a timeout of 1000 ms the answer
    // is a refusal and not a request.
    EXPECT_EQ(feature_->GetPositionLoopParams(ZORV_PositionLoopScenario_Single, &out, 1000ms),
              ResultCode::InvalidArgument);
    EXPECT_EQ(feature_->SetPositionLoopParams(ZORV_PositionLoopScenario_Single, out), ResultCode::InvalidArgument);
    // Scenario 2 is on the list but has no record yet, and a zero timeout does not ask for one.
    EXPECT_EQ(feature_->GetPositionLoopParams(2, &out, 0ms), ResultCode::InvalidArgument);
    EXPECT_TRUE(bed_.controller.Requests().empty());

    // A reply for a scenario off the list is ignored and ends no wait.
    bed_.controller.Expect(Request(2)).Reply(Reply(0, 7, 7));
    // The request for scenario 2 does go out here, but the reply names scenario 0. The wait goes
    // on until it times out, and no event is raised.
    EXPECT_EQ(feature_->GetPositionLoopParams(2, &out, 100ms), ResultCode::Timeout);
    EXPECT_TRUE(notifications_.Events().empty());
}

TEST_F(PositionLoopParamsDeviceFeatureTest, TheSetCarriesTheScenarioAfterTheRecordAndAReplyAnnouncesItsScenarioOnly) {
    ZORV_PositionLoopParams record{};
    // Each byte has a different value, so a swapped byte order would show: 0x0102 goes out as 02
    // 01 and 0x0A0B0C0D as 0D 0C 0B 0A. The 03 that follows is the scenario.
    record.proportional = 0x0102;
    record.errorLimit = 0x0A0B0C0D;
    bed_.controller.Expect(
        "D7 04 1C 00 D0 01 01 00 02 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0D 0C 0B 0A 03 00 00 00");
    ASSERT_EQ(feature_->SetPositionLoopParams(ZORV_PositionLoopScenario_AtConstantVelocity, record),
              ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
    // Drops what the set for scenario 3 may have announced, so the checks below see the effect of
    // the reply alone.
    notifications_.TakeEvents();
    notifications_.scenarios.clear();

    // Scenario 2's first reply updates its nine settings, by field name.
    bed_.controller.Expect(Request(2)).Reply(Reply(2, 5, 6));
    ASSERT_EQ(feature_->GetPositionLoopParams(2, &record, 1000ms), ResultCode::Success);
    EXPECT_EQ(notifications_.scenarios, std::vector<std::uint16_t>{2});
    const std::string root = "controlLoops.position.accelerating.";
    // All nine names are announced although seven of the fields are zero, because scenario 2 had
    // no record before. The names arrive sorted and not in record order.
    EXPECT_EQ(notifications_.TakeEvents(),
              (std::vector<std::string>{"#39", root + "accelerationFeedForward", root + "derivative",
                                        root + "errorLimit", root + "integral", root + "integralLimit",
                                        root + "proportional", root + "scale", root + "servoCycles",
                                        root + "velocityFeedForward"}));
    // A later change: only its field.
    bed_.controller.Expect(Request(2)).Reply(Reply(2, 5, 9));
    // The error limit goes from 6 to 9 while the proportional stays 5, so one setting name follows
    // the notification.
    ASSERT_EQ(feature_->GetPositionLoopParams(2, &record, 1000ms), ResultCode::Success);
    EXPECT_EQ(notifications_.TakeEvents(), (std::vector<std::string>{"#39", root + "errorLimit"}));
    EXPECT_EQ(+record.errorLimit, 9u);
}

TEST_F(PositionLoopParamsDeviceFeatureTest, SettingsAreBoundedAndABatchSendsOneSetPerScenarioAscending) {
    bed_.controller.Expect(Request(1)).Reply(Reply(1, 1, 1));
    bed_.controller.Expect(Request(2)).Reply(Reply(2, 2, 2));
    bed_.controller.Expect(Request(3)).Reply(Reply(3, 3, 3));
    ASSERT_EQ(feature_->LoadParams(1000ms), ResultCode::Success);

    // The range starts at 1. The loaded record itself holds 0 for the servo cycles, and the next
    // packet sends that 0 back, since just the setting being written is tested.
    EXPECT_EQ(feature_->SetSetting("controlLoops.position.stationary.servoCycles", Integer(0), std::nullopt),
              ResultCode::InvalidArgument);
    bed_.controller.Expect(
        "D7 04 1C 00 D0 01 01 00 01 00 00 00 00 00 00 00 00 00 00 00 FF FF 00 00 00 00 01 00 00 00 01 00 00 00");
    EXPECT_EQ(feature_->SetSetting("controlLoops.position.stationary.scale", Integer(65535), std::nullopt),
              ResultCode::Success);

    constexpr std::int32_t Batch = 9;
    // Scenario 3 is queued before scenario 1, so the expected order below can't come from the
    // order of these calls.
    EXPECT_EQ(feature_->SetSetting("controlLoops.position.atconstantvelocity.proportional", Integer(30), Batch),
              ResultCode::Success);
    EXPECT_EQ(feature_->SetSetting("controlLoops.position.stationary.errorLimit", Integer(10), Batch),
              ResultCode::Success);
    bed_.controller.Expect(
        "D7 04 1C 00 D0 01 01 00 01 00 00 00 00 00 00 00 00 00 00 00 FF FF 00 00 00 00 0A 00 00 00 01 00 00 00");
    bed_.controller.Expect(
        "D7 04 1C 00 D0 01 01 00 1E 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 03 00 00 00 03 00 00 00");
    // Sends one whole record for each scenario the batch touched and none for scenario 2. The
    // first still has the scale FF FF written above, now with an error limit of 10 (0A). The
    // second has a proportional of 30 (1E) and the loaded error limit of 3.
    EXPECT_EQ(feature_->CompleteBatchUpdate(Batch), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
