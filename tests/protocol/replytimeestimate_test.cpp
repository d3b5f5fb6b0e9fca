/*
 * Checks how recorded reply times become a budget for spinning: a short average earns a budget a
 * quarter above it, a long one earns zero. Nothing is timed here, because the tests feed in fixed
 * durations.
 */
#include "protocol/replytimeestimate.h"

#include <gtest/gtest.h>

#include <chrono>

namespace Corvelin::MotionControl::Protocol::Qel {
namespace {

using namespace std::chrono_literals;
using Duration = ReplyTimeEstimate::Duration;

TEST(ReplyTimeEstimateTest, SpinsOnlyAfterFastReplies) {
    ReplyTimeEstimate estimate;
    EXPECT_EQ(estimate.SpinBudget(), Duration::zero()) << "nothing known yet";

    estimate.Record(40us);
    // The first reply becomes the average unchanged, so the budget below is 40 + 40 / 4 = 50 us.
    EXPECT_EQ(estimate.Get(), 40us);
    EXPECT_EQ(estimate.SpinBudget(), 50us) << "the average and a quarter";

    ReplyTimeEstimate serial;
    for (int reply = 0; reply < 5; ++reply) {
        serial.Record(3ms);
    }
    EXPECT_EQ(serial.SpinBudget(), Duration::zero()) << "replies taking milliseconds";
}

TEST(ReplyTimeEstimateTest, FollowsALinkThatChangesPace) {
    ReplyTimeEstimate estimate;
    estimate.Record(40us);
    // One slow reply stops the spinning ...
    estimate.Record(3ms);
    EXPECT_EQ(estimate.SpinBudget(), Duration::zero());
    // ... and a few fast ones bring it back.
    int replies = 0;
    // The limit of 10 ends the loop if the budget stays at zero, so the checks below fail instead
    // of the test hanging.
    while (estimate.SpinBudget() == Duration::zero() && replies < 10) {
        estimate.Record(40us);
        ++replies;
    }
    EXPECT_GT(estimate.SpinBudget(), Duration::zero());
    EXPECT_LE(replies, 4);
    EXPECT_LE(estimate.SpinBudget(), ReplyTimeEstimate::SpinCeiling + ReplyTimeEstimate::SpinCeiling / 4);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Protocol::Qel
