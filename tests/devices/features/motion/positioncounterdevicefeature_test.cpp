/*
 * Tests the position counter in two ways: the shared parameter suite runs on a table entry with
 * its message ids and record length, and a fixture covers what is special to a single 32-bit
 * value. There a get with zero wait answers from the cache, while one with a wait requests the
 * value from the controller. The cache is filled by sets and by replies, and a notification
 * follows only when the value changes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/motion/positioncounterdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/parameterfeaturesuite.h"
#include "support/scriptedmodulebed.h"
#include "support/tornreads.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace Testing::ParameterSuite;
using namespace std::chrono_literals;
using Testing::ScriptedModuleBed;

// In order: the set, request and get ids, the record length in bytes, the notification number and
// the name used in log texts. The two empty lists say that the counter has no settings and hence
// no update order.
std::vector<FeatureCase> PositionCounterCases() {
    return {{"PositionCounter", Maker<PositionCounterDeviceFeature>(), 0x0410, 0x0411, 0x0412, 4, 38,
             "HCMSG_MOT_GET_POSCOUNTER", {}, {}}};
}

INSTANTIATE_TEST_SUITE_P(PositionCounter, ParameterFeaturesTest, ::testing::ValuesIn(PositionCounterCases()),
                         CaseName);

class PositionCounterDeviceFeatureTest : public ::testing::Test {
protected:
    PositionCounterDeviceFeatureTest()
        : feature_(bed_.module.Add(std::make_shared<PositionCounterDeviceFeature>(
              FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()))) {
        // Registered before Initialize, so a notification raised during it would be recorded too.
        feature_->RegisterNotificationConsumer(&notifications_);
        bed_.Initialize();
    }
    // The recorder is the last member and therefore destroyed first, so the feature must let go of
    // it here.
    ~PositionCounterDeviceFeatureTest() override { feature_->UnregisterNotificationConsumer(&notifications_); }

    ScriptedModuleBed bed_;
    std::shared_ptr<PositionCounterDeviceFeature> feature_;
    Testing::NamedNotificationRecorder notifications_;
};

TEST_F(PositionCounterDeviceFeatureTest, ASetIsWrittenBehindTheChannelWordAndCachedAtOnce) {
    // Length 6 is the two-byte channel plus the four-byte value; -5 is 0xFFFFFFFB, sent low byte
    // first.
    bed_.controller.Expect("10 04 06 00 D0 01 01 00 FB FF FF FF");
    EXPECT_EQ(feature_->SetPositionCounter(-5), ResultCode::Success);
    std::int32_t value = 0;
    EXPECT_EQ(feature_->GetPositionCounter(&value, 0ms), ResultCode::Success);
    EXPECT_EQ(value, -5);
    // Still one request, the set itself: the get above was answered from the cache.
    EXPECT_EQ(bed_.controller.Requests().size(), 1u);

    // The same value again: no second notification.
    bed_.controller.Expect("11 04 01 00 50 01").Reply("12 04 06 00 81 50 01 00 FB FF FF FF");
    ASSERT_EQ(feature_->GetPositionCounter(&value, 1000ms), ResultCode::Success);
    EXPECT_EQ(notifications_.Events(), std::vector<std::string>{"#38"});
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(PositionCounterDeviceFeatureTest, WrongSizesAreLoggedAndAWaitingGetTimesOut) {
    // One reply is two bytes short, the other two too long: 6 + 4 = 10 and 6 + 8 = 14 instead of
    // 12. Neither may end the wait.
    bed_.controller.Expect("11 04 01 00 50 01")
        .Reply("12 04 04 00 81 50 01 00 01 00")
        .Reply("12 04 08 00 81 50 01 00 01 00 00 00 00 00");
    std::int32_t value = 0;
    EXPECT_EQ(feature_->GetPositionCounter(&value, 200ms), ResultCode::Timeout);
    for (const int size : {10, 14}) {
        EXPECT_TRUE(bed_.log->Contains("Received HCMSG_MOT_GET_POSCOUNTER packet with unexpected size (" +
                                       std::to_string(size) + " bytes, expected 12). The packet was ignored."));
    }
    EXPECT_TRUE(notifications_.Events().empty());
}

// The fault the engine's cache mends: the counter written by the reader
// thread while application threads read it must never be seen present but
// unwritten, or torn.
TEST_F(PositionCounterDeviceFeatureTest, ReadersNeverSeeAHalfStoredCounter) {
    const int torn = Testing::CountTornReads(
        [&](std::uint8_t i) {
            Testing::Bytes packet = Testing::Hex("12 04 06 00 81 50 01 00 00 00 00 00");
            // The value starts at byte 8, behind the header and the channel word. Its four bytes
            // are set alike, so i = 7 gives 0x07070707 and a mix of two writes shows as unequal
            // bytes.
            std::memset(packet.data() + 8, i, 4);
            EXPECT_TRUE(feature_->ProcessQelMessage(0x0412, packet));
        },
        [&]() -> std::optional<std::uint32_t> {
            std::int32_t value = 0;
            if (feature_->GetPositionCounter(&value, 0ms) != ResultCode::Success) {
                // No counter cached yet is a legitimate state and reported as no value, not as a
                // torn one.
                return std::nullopt;
            }
            return static_cast<std::uint32_t>(value);
        });
    EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
