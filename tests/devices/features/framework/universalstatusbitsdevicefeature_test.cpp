/*
 * Drives the universal status bits feature through a scripted controller that pushes packets or
 * answers requests. A packet that passes the size and channel checks goes into a cache, and a
 * changed value raises a notification. Pushed packets are handled asynchronously, so the tests
 * wait on the recorder or the log before they look at the cache. The bed has to be initialized
 * before the feature will answer a get.
 */
#include "devices/features/framework/universalstatusbitsdevicefeature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/notificationrecorder.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::Hex;

constexpr auto Patience = 60s;
// The third byte names channel 1, the channel whose answers the feature accepts.
constexpr char Request[] = "29 04 01 00 50 01";
constexpr ZORV_NotificationId BitsChanged = ZORV_NotificationId_UniversalStatusBitsChanged;

// The recorder is registered by raw pointer, so the destructor takes it off again while both
// objects still exist.
class UniversalStatusBitsDeviceFeatureTest : public ::testing::Test {
protected:
    UniversalStatusBitsDeviceFeatureTest() { feature_->RegisterNotificationConsumer(&recorder_); }
    ~UniversalStatusBitsDeviceFeatureTest() override { feature_->UnregisterNotificationConsumer(&recorder_); }

    // A zero timeout reads the cache without asking the device. EXPECT_EQ is used because
    // ASSERT_EQ cannot return from a function that gives back a value.
    ZORV_UniversalStatusBit Cached() {
        ZORV_UniversalStatusBit bits = 0;
        EXPECT_EQ(feature_->GetUniversalStatusBits(&bits, 0ms), ResultCode::Success);
        return bits;
    }

    Testing::NotificationRecorder recorder_;
    Testing::ScriptedModuleBed bed_;
    // The initializer uses bed_, so bed_ must stay declared above this member.
    std::shared_ptr<UniversalStatusBitsDeviceFeature> feature_ =
        bed_.module.Add(std::make_shared<UniversalStatusBitsDeviceFeature>(
            FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()));
};

TEST_F(UniversalStatusBitsDeviceFeatureTest, AnswersAreCachedAndChangesNotified) {
    bed_.Initialize();

    // After the six header bytes come channel 1 and a 32-bit word, low byte first: 00 00 00 80 is
    // 0x80000000.
    bed_.controller.Push("2A 04 06 00 81 50 01 00 00 00 00 80");
    ASSERT_TRUE(recorder_.WaitFor(BitsChanged, Patience));
    EXPECT_EQ(Cached(), 0x80000000U);

    bed_.controller.Push("2A 04 06 00 81 50 01 00 01 00 00 80");
    // The count covers the whole test, so 2 includes the notification already seen above.
    ASSERT_TRUE(recorder_.WaitFor(BitsChanged, Patience, 2));
    EXPECT_EQ(Cached(), 0x80000001U);

    // A repeat, then another channel's answer, then a change: only the
    // change is notified.
    bed_.controller.Push("2A 04 06 00 81 50 01 00 01 00 00 80");
    // All bits are set here, so storing this word by mistake would raise an extra notification and
    // break the count of 3.
    bed_.controller.Push("2A 04 06 00 81 50 02 00 FF FF FF FF");
    bed_.controller.Push("2A 04 06 00 81 50 01 00 03 00 00 80");
    ASSERT_TRUE(recorder_.WaitFor(BitsChanged, Patience, 3));
    EXPECT_EQ(Cached(), 0x80000003U);
    EXPECT_EQ(recorder_.Count(BitsChanged), 3U);
    EXPECT_EQ(bed_.log->CountContaining("unexpected size"), 0U);
}

TEST_F(UniversalStatusBitsDeviceFeatureTest, AnswersOfTheWrongSizeAreLoggedAndIgnored) {
    bed_.Initialize();
    // Six header bytes and four data bytes make 10. The next packet carries ten data bytes, which
    // makes 16.
    bed_.controller.Push("2A 04 04 00 81 50 01 00 00 80");
    bed_.controller.Push("2A 04 0A 00 81 50 01 00 00 00 00 80 00 00 00 00");
    // Waiting for both log lines also proves that the packets were handled before the checks that
    // nothing was stored.
    ASSERT_TRUE(bed_.log->WaitFor(
        "Received HCMSG_MOT_GET_USTATUSBITS packet with unexpected size (10 bytes, expected 12). The packet was "
        "ignored.",
        Patience));
    ASSERT_TRUE(bed_.log->WaitFor(
        "Received HCMSG_MOT_GET_USTATUSBITS packet with unexpected size (16 bytes, expected 12). The packet was "
        "ignored.",
        Patience));
    ZORV_UniversalStatusBit bits = 0;
    EXPECT_EQ(feature_->GetUniversalStatusBits(&bits, 0ms), ResultCode::DataNotLoaded);
    EXPECT_EQ(recorder_.Count(BitsChanged), 0U);
}

TEST_F(UniversalStatusBitsDeviceFeatureTest, RequestsFollowTheirArguments) {
    ZORV_UniversalStatusBit bits = 0;
    EXPECT_EQ(feature_->GetUniversalStatusBits(&bits, 0ms), ResultCode::NotInitialized);
    bed_.Initialize();

    EXPECT_EQ(feature_->GetUniversalStatusBits(&bits, 0ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(bed_.controller.Requests().empty());

    bed_.controller.Expect(Request).Reply("2A 04 06 00 81 50 01 00 10 00 00 00");
    // A null pointer is allowed: the call still asks, waits and fills the cache.
    EXPECT_EQ(feature_->GetUniversalStatusBits(nullptr, 2500ms), ResultCode::Success);
    EXPECT_EQ(Cached(), 0x10U);

    bed_.controller.Expect(Request).Reply("2A 04 06 00 81 50 01 00 20 00 00 00");
    // The cache already holds 0x10, yet a nonzero timeout asks again and returns the fresh 0x20.
    EXPECT_EQ(feature_->GetUniversalStatusBits(&bits, 2500ms), ResultCode::Success);
    EXPECT_EQ(bits, 0x20U);

    // Another channel's answer does not end the wait.
    bed_.controller.Expect(Request).Reply("2A 04 06 00 81 50 02 00 40 00 00 00");
    // The wait is meant to run out, so it is kept short.
    EXPECT_EQ(feature_->GetUniversalStatusBits(&bits, 50ms), ResultCode::Timeout);
    EXPECT_EQ(Cached(), 0x20U);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
