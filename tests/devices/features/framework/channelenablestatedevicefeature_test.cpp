/*
 * Sets and reads a channel's enable state against a scripted controller, covering the answers that
 * come, differ, have the wrong size or stay away. A set with a wait sends the state, pauses for
 * the settle time, asks for the state and compares the answer; a set without a wait stops after
 * sending. An accepted answer is kept in the feature, and a later read with a zero wait returns
 * it. The fixture binds the feature through a module, while the last case leaves it unbound.
 */
#include "devices/features/framework/channelenablestatedevicefeature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::Hex;
using Testing::ScriptedModuleBed;
using ::testing::ElementsAre;

// The fourth byte is the state, here 01 for ZORV_Enabled. The last two bytes are the addresses, 50
// 01 towards the controller and swapped to 01 50 in its answers.
constexpr char SetEnabled[] = "10 02 01 01 50 01";
constexpr char EnableStateRequest[] = "11 02 01 00 50 01";
constexpr char AnswerEnabled[] = "12 02 01 01 01 50";
constexpr char AnswerDisabled[] = "12 02 01 02 01 50";

class ChannelEnableStateDeviceFeatureTest : public ::testing::Test {
protected:
    // The feature has to be in the module before Initialize, which is the step that binds it.
    std::shared_ptr<ChannelEnableStateDeviceFeature> AddFeature(std::chrono::milliseconds settleTime = 0ms) {
        auto feature = bed_.module.Add(std::make_shared<ChannelEnableStateDeviceFeature>(
            FirmwareVersion(), settleTime, std::make_shared<Protocol::Qel::StandardQelCommand>()));
        bed_.Initialize();
        return feature;
    }

    ScriptedModuleBed bed_;
};

TEST_F(ChannelEnableStateDeviceFeatureTest, SetsWithoutReadBackWhenNotWaiting) {
    auto feature = AddFeature();
    bed_.controller.Expect(SetEnabled);

    EXPECT_EQ(feature->SetChannelEnableState(ZORV_Enabled, 0ms), ResultCode::Success);
    // ElementsAre demands exactly this one request, so a read-back sent despite the zero wait
    // would fail here.
    EXPECT_THAT(bed_.controller.Requests(), ElementsAre(Hex(SetEnabled)));
}

TEST_F(ChannelEnableStateDeviceFeatureTest, VerifiesTheSetStateByReadingItBack) {
    auto feature = AddFeature();
    bed_.controller.Expect(SetEnabled);
    bed_.controller.Expect(EnableStateRequest).Reply(AnswerEnabled);

    EXPECT_EQ(feature->SetChannelEnableState(ZORV_Enabled, 1000ms), ResultCode::Success);
    ZORV_EnableState state = 0;
    // No third exchange is scripted: the state comes from the answer that the read-back has
    // already stored.
    EXPECT_EQ(feature->GetChannelEnableState(&state, 0ms), ResultCode::Success);
    EXPECT_EQ(state, ZORV_Enabled);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(ChannelEnableStateDeviceFeatureTest, FailsWhenTheReadBackDiffersOrDoesNotCome) {
    auto feature = AddFeature();
    bed_.controller.Expect(SetEnabled);
    bed_.controller.Expect(EnableStateRequest).Reply(AnswerDisabled);
    // An answer that contradicts the requested state gives Fail, while no answer at all gives
    // VerificationFailure in the second round.
    EXPECT_EQ(feature->SetChannelEnableState(ZORV_Enabled, 1000ms), ResultCode::Fail);

    bed_.controller.Expect(SetEnabled);
    // The controller stays silent this time. The disabled state kept from the first round must not
    // stand in for the missing answer, or the result would be Fail again.
    bed_.controller.Expect(EnableStateRequest);
    EXPECT_EQ(feature->SetChannelEnableState(ZORV_Enabled, 100ms), ResultCode::VerificationFailure);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(ChannelEnableStateDeviceFeatureTest, PausesForTheSettleTimeBeforeReadingBack) {
    auto feature = AddFeature(60ms);
    bed_.controller.Expect(SetEnabled);
    bed_.controller.Expect(EnableStateRequest).Reply(AnswerEnabled);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(feature->SetChannelEnableState(ZORV_Enabled, 1000ms), ResultCode::Success);
    // Just the lower bound is checked, because a busy machine can stretch the call well past 60
    // ms.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 60ms);
}

TEST_F(ChannelEnableStateDeviceFeatureTest, ReadsTheStateOrSaysItHasNone) {
    auto feature = AddFeature();
    ZORV_EnableState state = 0;
    EXPECT_EQ(feature->GetChannelEnableState(&state, 0ms), ResultCode::DataNotLoaded);

    // Without a place for the state it only asks; any state byte is kept.
    bed_.controller.Expect(EnableStateRequest).Reply("12 02 01 07 01 50");
    // The read that follows has a zero wait, so the scripted answer must have been processed by
    // the time this call returns.
    EXPECT_EQ(feature->GetChannelEnableState(nullptr, 0ms), ResultCode::Success);
    EXPECT_EQ(feature->GetChannelEnableState(&state, 0ms), ResultCode::Success);
    EXPECT_EQ(state, 7);

    // With a wait the caller wants a fresh answer, so the kept value 7 does not turn the silence
    // into Success.
    bed_.controller.Expect(EnableStateRequest);
    EXPECT_EQ(feature->GetChannelEnableState(&state, 100ms), ResultCode::Timeout);
}

TEST_F(ChannelEnableStateDeviceFeatureTest, IgnoresAnAnswerOfTheWrongSize) {
    auto feature = AddFeature();
    // This answer is in the long form: 01 00 is the length of the data after the six-byte header,
    // giving 6 + 1 = 7 bytes where the feature accepts 6.
    bed_.controller.Expect(EnableStateRequest).Reply("12 02 01 00 81 50 01");

    ZORV_EnableState state = 0;
    EXPECT_EQ(feature->GetChannelEnableState(&state, 100ms), ResultCode::Timeout);
    const auto entries = bed_.log->Entries();
    const auto found = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.text ==
               "Received HCMSG_MOT_GET_CHANENABLESTATE packet with unexpected size (7 bytes, expected 6). The "
               "packet was ignored.";
    });
    // Must stop the test on a miss, since the next lines dereference the iterator.
    ASSERT_NE(found, entries.end());
    EXPECT_EQ(found->level, Logging::LogLevel::Error);
    EXPECT_EQ(found->category, Logging::LogCategory::Internal);
    // The ignored packet must leave no state behind, not even the 01 in its data byte.
    EXPECT_EQ(feature->GetChannelEnableState(&state, 0ms), ResultCode::DataNotLoaded);
}

TEST(ChannelEnableStateDeviceFeatureUnboundTest, RefusesUntilTheModuleHasBoundIt) {
    ChannelEnableStateDeviceFeature feature(FirmwareVersion(), 0ms, std::make_shared<Protocol::Qel::StandardQelCommand>());
    ZORV_EnableState state = 0;
    EXPECT_EQ(feature.GetChannelEnableState(&state, 0ms), ResultCode::NotInitialized);
    EXPECT_EQ(feature.SetChannelEnableState(ZORV_Enabled, 0ms), ResultCode::NotInitialized);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
