/*
 * Checks how a deadline is made from a start and a wait: a sum outside the clock's range stops at
 * its nearer end, and a deadline at the upper end counts as unbounded.
 */
#include "threading/waitdeadline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace Corvelin::MotionControl::Threading {
namespace {

using Clock = WaitDeadline::Clock;
using std::chrono::milliseconds;

TEST(WaitDeadlineTest, SaturatesAtTheClocksRangeInsteadOfOverflowing) {
    const Clock::time_point start = Clock::now();
    struct Case {
        std::int64_t wait;
        Clock::time_point expected;
    };
    // In nanoseconds, 9'223'372'036'000 ms fits a duration with about 0.85 s to spare, so adding a
    // later start is what passes the maximum. A wait below the shortest duration is cut to it
    // before the start is added.
    const std::vector<Case> cases{
        {0, start},
        {2000, start + milliseconds(2000)},
        {-1, start - milliseconds(1)},
        {INT64_MAX, Clock::time_point::max()},
        {INT64_MIN, start + Clock::duration::min()},
        // Past what nanoseconds can hold, and just past what the sum can.
        {9'300'000'000'000, Clock::time_point::max()},
        {-9'300'000'000'000, start + Clock::duration::min()},
        {9'223'372'036'000, Clock::time_point::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        EXPECT_EQ(WaitDeadline::After(start, milliseconds(c.wait)), c.expected);
    }
    EXPECT_TRUE(WaitDeadline::IsUnbounded(WaitDeadline::FromNow(milliseconds(INT64_MAX))));
    // One day is long but still a real deadline.
    EXPECT_FALSE(WaitDeadline::IsUnbounded(WaitDeadline::FromNow(milliseconds(86'400'000))));
    EXPECT_EQ(WaitDeadline::After(Clock::time_point::max(), Clock::duration(1)), Clock::time_point::max());
    EXPECT_EQ(WaitDeadline::After(Clock::time_point::min(), Clock::duration(-1)), Clock::time_point::min());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Threading
