/*
 * Checks the position trigger settings: their limits, the packets their writes produce and the
 * order in which changes are announced. A FeatureCase row describes the 44-byte record to the
 * shared suite, and a fixture adds tests on a scripted controller with a notification recorder.
 * Those tests first load a record built by Reply, then write single settings, each of which sends
 * the whole cached record. Pushed replies at the end show which events a change from the
 * controller raises.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/io/tesselpositiontriggerparamsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/parameterfeaturesuite.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace Testing::ParameterSuite;
using namespace std::chrono_literals;
using Testing::Integer;
using Testing::ScriptedModuleBed;

std::vector<FeatureCase> TesselPositionTriggerCases() {
    // Start positions are signed and reach down to I32Min; intervals are unsigned and begin at 0.
    // Both end at I32Max, so an interval never uses the upper half of its 32-bit field.
    const auto distance = [](std::string leaf, std::string display, std::uint16_t offset, bool isSigned) {
        return SettingRow{"triggerOut." + leaf, offset, 4, isSigned, isSigned ? I32Min : 0, I32Max, false,
                          "Trigger Out|" + display, 1, 7, {}};
    };
    const auto count = [](std::string leaf, std::string display, std::uint16_t offset) {
        return SettingRow{"triggerOut." + leaf, offset, 4, false, 0, I32Max, false, "Trigger Out|" + display, 0, 0,
                          {}};
    };
    // The settings cover offsets 0 to 31; the last 12 bytes of the record are reserved. The number
    // of cycles (offset 28) stands before the pulse width (offset 24) in both lists, against the
    // order of the record.
    return {{"TesselPositionTrigger",
             Maker<TesselPositionTriggerParamsDeviceFeature>(),
             0x0526,
             0x0527,
             0x0528,
             44,
             20,
             "HCMSG_MOT_GET_TESSELPOSTRIGPARAMS",
             {distance("forwardStartPosition", "Forward Start Position", 0, true),
              distance("forwardInterval", "Forward Interval", 4, false),
              count("forwardNumberOfPulses", "Forward Number of Pulses", 8),
              distance("reverseStartPosition", "Reverse Start Position", 12, true),
              distance("reverseInterval", "Reverse Interval", 16, false),
              count("reverseNumberOfPulses", "Reverse Number of Pulses", 20),
              count("numberOfCycles", "Number of Cycles", 28),
              {"triggerOut.pulseWidth", 24, 4, false, 1, 1000000, false, "Trigger Out|Pulse Width", 6, 11, {}}},
             {"triggerOut.forwardStartPosition", "triggerOut.forwardInterval", "triggerOut.forwardNumberOfPulses",
              "triggerOut.reverseStartPosition", "triggerOut.reverseInterval", "triggerOut.reverseNumberOfPulses",
              "triggerOut.numberOfCycles", "triggerOut.pulseWidth"}}};
}

INSTANTIATE_TEST_SUITE_P(TesselPositionTrigger, ParameterFeaturesTest,
                         ::testing::ValuesIn(TesselPositionTriggerCases()), CaseName);

// GoogleTest builds a new fixture object for each test, so no script, cached record or event
// carries over from one to the next.
class TesselPositionTriggerParamsDeviceFeatureTest : public ::testing::Test {
protected:
    // `feature_` is built from `bed_`, so `bed_` has to stay declared first.
    TesselPositionTriggerParamsDeviceFeatureTest()
        : feature_(bed_.module.Add(std::make_shared<TesselPositionTriggerParamsDeviceFeature>(
              FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()))) {
        feature_->RegisterNotificationConsumer(&notifications_);
        bed_.Initialize();
    }
    ~TesselPositionTriggerParamsDeviceFeatureTest() override {
        // `notifications_` is declared last and therefore destroyed first, so it must be
        // unregistered before the members go.
        feature_->UnregisterNotificationConsumer(&notifications_);
    }

    // The 52-byte reply of a record whose pulse width is `width` and number
    // of cycles `cycles` (one byte each), reserved bytes `reserved`.
    static std::string Reply(std::uint8_t width, std::uint8_t cycles, std::uint8_t reserved = 0) {
        // Only the first of the 12 reserved bytes takes `reserved`; the other eleven are zero.
        // Length 0x2E is 46, two channel bytes plus the 44-byte record. The 24 zeros after the
        // channel are the fields before the pulse width.
        const std::string w = Testing::ToHex(Testing::Bytes{std::byte{width}});
        const std::string c = Testing::ToHex(Testing::Bytes{std::byte{cycles}});
        const std::string r = Testing::ToHex(Testing::Bytes{std::byte{reserved}});
        return "28 05 2E 00 81 50 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 " +
               w + " 00 00 00 " + c + " 00 00 00 " + r + " 00 00 00 00 00 00 00 00 00 00 00";
    }

    ScriptedModuleBed bed_;
    std::shared_ptr<TesselPositionTriggerParamsDeviceFeature> feature_;
    Testing::NamedNotificationRecorder notifications_;
};

TEST_F(TesselPositionTriggerParamsDeviceFeatureTest, LimitsHoldAtTheirEdges) {
    bed_.controller.Expect("27 05 01 00 50 01").Reply(Reply(1, 1));
    ASSERT_EQ(feature_->LoadParams(1000ms), ResultCode::Success);
    bed_.controller.Allow("26 05 2E 00 D0 01 01 00 ??");
    struct Write {
        std::string name;
        std::int64_t value;
        ResultCode result;
    };
    // The pulse width is tried one step outside and exactly on its limits, 1 and 1000000. The
    // value -1 is refused for an interval, whose minimum is 0, but accepted for a signed start
    // position.
    for (const Write& w : std::vector<Write>{{"triggerOut.pulseWidth", 0, ResultCode::InvalidArgument},
                                             {"triggerOut.pulseWidth", 1000001, ResultCode::InvalidArgument},
                                             {"triggerOut.pulseWidth", 1, ResultCode::Success},
                                             {"triggerOut.pulseWidth", 1000000, ResultCode::Success},
                                             {"triggerOut.forwardInterval", -1, ResultCode::InvalidArgument},
                                             {"triggerOut.reverseStartPosition", -1, ResultCode::Success}}) {
        EXPECT_EQ(feature_->SetSetting(w.name, Integer(w.value), std::nullopt), w.result) << w.name << " " << w.value;
    }
    EXPECT_EQ(bed_.controller.Requests().size(), 4u);  // the load and three writes
}

TEST_F(TesselPositionTriggerParamsDeviceFeatureTest, CyclesAndPulseWidthRunAgainstRecordOrder) {
    bed_.controller.Expect("27 05 01 00 50 01").Reply(Reply(1, 1));
    ASSERT_EQ(feature_->LoadParams(1000ms), ResultCode::Success);
    notifications_.TakeEvents();

    // The header and the zero fields at offsets 0 to 23, so that the text added next begins with
    // the pulse width.
    const std::string head = "26 05 2E 00 D0 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                             "00 00 00 00 ";
    const std::string reserved = " 00 00 00 00 00 00 00 00 00 00 00 00";
    // The pulse width 1 comes from the loaded record; only the cycles change to 5. The second
    // write then keeps that 5 while the width becomes 6.
    bed_.controller.Expect(head + "01 00 00 00 05 00 00 00" + reserved);
    EXPECT_EQ(feature_->SetSetting("triggerOut.numberOfCycles", Integer(5), std::nullopt), ResultCode::Success);
    bed_.controller.Expect(head + "06 00 00 00 05 00 00 00" + reserved);
    EXPECT_EQ(feature_->SetSetting("triggerOut.pulseWidth", Integer(6), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
    // Drops the events of the two writes, leaving the recorder empty for the pushed replies.
    notifications_.TakeEvents();

    // A reply changing both updates the cycles first (key order); the
    // reserved bytes alone raise the record's notification only.
    bed_.controller.Push(Reply(8, 9));
    bed_.controller.Push(Reply(8, 9, 0x77));
    // Length 2 leaves room for the channel alone, which makes 8 bytes with the header. Pushed
    // last, its log line shows that both full replies have been handled.
    bed_.controller.Push("28 05 02 00 81 50 01 00");  // logged, and marks the end
    ASSERT_TRUE(bed_.log->WaitForContaining("(8 bytes, expected 52)", 60s));
    // The first reply moves the cycles from 5 to 9 and the width from 6 to 8, giving the record's
    // event and then one for each setting. The second differs only in a reserved byte, hence the
    // single "#20" at the end.
    EXPECT_EQ(notifications_.TakeEvents(),
              (std::vector<std::string>{"#20", "triggerOut.numberOfCycles", "triggerOut.pulseWidth", "#20"}));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
