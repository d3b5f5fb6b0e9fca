/*
 * Checks the polling timer mostly by handing it chosen time points computed from its own start
 * time, so the exact boundary of the wait is tested without sleeping. The remaining tests read the
 * real clock to cover a zero wait, a late start and a sleep to the deadline.
 */
#include "timing/polledtimer.h"

#include <gtest/gtest.h>

#include <thread>

namespace Corvelin::MotionControl::Timing {
namespace {

using namespace std::chrono_literals;

TEST(PolledTimerTest, ExceededOnceTheTruncatedElapsedTimeReachesTheWait) {
    const PolledTimer timer(2000ms, true);
    EXPECT_EQ(timer.GetMaxWait(), 2000ms);
    const auto start = timer.GetStartTime();

    // Elapsed time is cut to whole milliseconds before the comparison: 1999999us counts as 1999
    // ms, so the wait still stands with 1 ms remaining. Past the deadline the remainder stays at 0
    // and does not go negative.
    const struct {
        std::chrono::microseconds elapsed;
        bool exceeded;
        std::chrono::milliseconds remaining;
    } cases[] = {
        {0us, false, 2000ms},         {1999ms, false, 1ms}, {1999999us, false, 1ms},
        {2000ms, true, 0ms},          {2001ms, true, 0ms},  {std::chrono::hours(1), true, 0ms},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(timer.IsMaxWaitExceeded(start + c.elapsed), c.exceeded) << c.elapsed.count();
        EXPECT_EQ(timer.Remaining(start + c.elapsed), c.remaining) << c.elapsed.count();
    }
    EXPECT_EQ(timer.GetDeadline(), start + 2000ms);
}

TEST(PolledTimerTest, ZeroWaitIsExceededAtOnce) {
    const PolledTimer timer(0ms, true);
    EXPECT_TRUE(timer.IsMaxWaitExceeded());
    EXPECT_EQ(timer.Remaining(), 0ms);
}

TEST(PolledTimerTest, UnstartedTimerCountsFromTheClockZeroUntilStarted) {
    PolledTimer timer(10s, false);
    EXPECT_EQ(timer.GetStartTime(), PolledTimer::Clock::time_point{});
    EXPECT_TRUE(timer.IsMaxWaitExceeded());

    const auto before = PolledTimer::Clock::now();
    timer.Start();
    EXPECT_GE(timer.GetStartTime(), before);
    EXPECT_FALSE(timer.IsMaxWaitExceeded());
}

TEST(PolledTimerTest, StartRestartsTheWait) {
    PolledTimer timer(2000ms, true);
    const auto first = timer.GetStartTime();
    ASSERT_TRUE(timer.IsMaxWaitExceeded(first + 2500ms));
    timer.Start();
    EXPECT_GE(timer.GetStartTime(), first);
    EXPECT_FALSE(timer.IsMaxWaitExceeded(timer.GetStartTime() + 1999ms));
}

TEST(PolledTimerTest, SleepingTheRemainingTimeReachesTheDeadline) {
    const PolledTimer timer(30ms, true);
    // Remaining rounds up in effect, since the elapsed part is truncated, so this sleep cannot end
    // short of the deadline.
    std::this_thread::sleep_for(timer.Remaining());
    EXPECT_TRUE(timer.IsMaxWaitExceeded());
}

TEST(PolledTimerTest, HugeWaitNeverOverflows) {
    const PolledTimer timer(std::chrono::milliseconds::max(), true);
    EXPECT_FALSE(timer.IsMaxWaitExceeded());
    // Start plus this wait would not fit in a time point, so the deadline is capped at the largest
    // one.
    EXPECT_EQ(timer.GetDeadline(), PolledTimer::Clock::time_point::max());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Timing
