/*
 * Runs MoveHome against a scripted controller that is told which bytes to expect and which replies
 * to play back. The fixture puts one feature into the bed's module, and each test calls Initialize
 * itself, since the refusal test needs the state before it. With a zero wait, MoveHome returns
 * once its message is out; with a longer one it ends at a matching homed message or with a
 * timeout.
 */
#include "devices/features/motion/movehomedevicefeature.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "protocol/standardqelcommand.h"
#include "support/fakeconnectedproduct.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::FakeConnectedProduct;
using Testing::ScriptedModuleBed;

// Message ids travel low byte first, so 43 04 is 0x0443. The next byte is channel 1, and the last
// two are addresses, which trade places in the reply.
constexpr char Home[] = "43 04 01 00 50 01";
constexpr char Homed[] = "44 04 01 00 01 50";

// Filters by category, whatever the entry's level, and keeps the log's order, so a comparison also
// catches surplus entries.
std::vector<std::string> InternalErrors(const Testing::LogCapture& log) {
    std::vector<std::string> texts;
    for (const auto& entry : log.Entries()) {
        if (entry.category == Logging::LogCategory::Internal) {
            texts.push_back(entry.text);
        }
    }
    return texts;
}

class MoveHomeDeviceFeatureTest : public ::testing::Test {
protected:
    MoveHomeDeviceFeatureTest()
        : feature_(bed_.module.Add(std::make_shared<MoveHomeDeviceFeature>(
              FirmwareVersion(), &stage_, std::make_shared<Protocol::Qel::StandardQelCommand>()))) {}

    // Declared first, so it is destroyed last: the feature keeps a raw pointer to it.
    FakeConnectedProduct stage_{true};
    ScriptedModuleBed bed_;
    std::shared_ptr<MoveHomeDeviceFeature> feature_;
};

TEST_F(MoveHomeDeviceFeatureTest, WithoutWaitingSendsTheHomeMessageAndReturnsAtOnce) {
    bed_.Initialize();
    bed_.controller.Expect(Home);

    EXPECT_EQ(feature_->MoveHome(0ms), ResultCode::Success);

    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(MoveHomeDeviceFeatureTest, ReturnsWhenTheHomedMessageOfItsChannelArrives) {
    bed_.Initialize();
    bed_.controller.Expect(Home).Push(Homed, 20ms);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(feature_->MoveHome(1000ms), ResultCode::Success);

    // Woken by the reply, not by the end of the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 900ms);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(MoveHomeDeviceFeatureTest, TimesOutSoonAfterTheWaitWithoutAReply) {
    bed_.Initialize();
    bed_.controller.Expect(Home);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(feature_->MoveHome(100ms), ResultCode::Timeout);
    const auto elapsed = std::chrono::steady_clock::now() - started;

    // The lower bound shows that the whole wait was used, the upper one that the call did not hang
    // on afterwards.
    EXPECT_GE(elapsed, 100ms);
    EXPECT_LT(elapsed, 1000ms);
}

TEST_F(MoveHomeDeviceFeatureTest, AWrongSizeIsLoggedAndAnotherChannelIgnoredSilentlyNeitherEndingTheWait) {
    bed_.Initialize();
    // Replies are processed before the send returns, so both have been seen
    // by the time the wait runs out.
    bed_.controller.Expect(Home).Reply("44 04 01 00 81 50 01").Reply("44 04 02 00 01 50");

    EXPECT_EQ(feature_->MoveHome(50ms), ResultCode::Timeout);

    EXPECT_EQ(InternalErrors(*bed_.log),
              std::vector<std::string>{
                  "Received HCMSG_MOT_MOVE_HOMED packet with unexpected size (7 bytes, expected 6). The packet was "
                  "ignored."});
    // The time stamp still has its default value, so neither packet counted as processed.
    EXPECT_EQ(feature_->GetLastMessageProcessedAt(), std::chrono::steady_clock::time_point());
}

TEST_F(MoveHomeDeviceFeatureTest, AcceptsAChannelByteThatCarriesEveryBitOfItsChannel) {
    bed_.Initialize();
    // Channel byte 03 contains bit 01 of channel 1 and is accepted; 02 in the test before shares
    // no bit with it.
    bed_.controller.Expect(Home).Reply("44 04 03 00 01 50");

    EXPECT_EQ(feature_->MoveHome(1000ms), ResultCode::Success);
}

TEST_F(MoveHomeDeviceFeatureTest, ARefusedHomeWritesNothing) {
    EXPECT_EQ(feature_->MoveHome(0ms), ResultCode::NotInitialized);

    bed_.Initialize();
    stage_.Set(false);
    EXPECT_EQ(feature_->MoveHome(0ms), ResultCode::ConnectedProductNotSet);

    // This instance was never added to a module, yet the result is not NotInitialized: the product
    // query is checked before the command binding.
    MoveHomeDeviceFeature withoutStageQuery(FirmwareVersion(), nullptr,
                                            std::make_shared<Protocol::Qel::StandardQelCommand>());
    EXPECT_EQ(withoutStageQuery.MoveHome(0ms), ResultCode::ConnectedProductNotSet);

    EXPECT_TRUE(bed_.controller.Requests().empty());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
