/*
 * Measures a wait from a stored start time against a millisecond limit, with each no-argument
 * query reading the clock once and passing that moment to its overload.
 */
#include "timing/polledtimer.h"

#include <algorithm>

namespace Corvelin::MotionControl::Timing {

namespace {

// Elapsed time truncated to whole milliseconds, the unit the wait is kept in.
std::chrono::milliseconds Elapsed(PolledTimer::Clock::time_point start, PolledTimer::Clock::time_point now) {
    // The cast drops the fraction, so 9.9 ms counts as 9 and a 10 ms wait is not yet exceeded.
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
}

}  // namespace

PolledTimer::PolledTimer(std::chrono::milliseconds maximumWait, bool start) : maximumWait_(maximumWait) {
    if (start) {
        Start();
    }
}

void PolledTimer::Start() { startTime_ = Clock::now(); }

std::chrono::milliseconds PolledTimer::GetMaxWait() const { return maximumWait_; }

PolledTimer::Clock::time_point PolledTimer::GetStartTime() const { return startTime_; }

bool PolledTimer::IsMaxWaitExceeded() const { return IsMaxWaitExceeded(Clock::now()); }

bool PolledTimer::IsMaxWaitExceeded(Clock::time_point now) const { return Elapsed(startTime_, now) >= maximumWait_; }

std::chrono::milliseconds PolledTimer::Remaining() const { return Remaining(Clock::now()); }

std::chrono::milliseconds PolledTimer::Remaining(Clock::time_point now) const {
    const auto elapsed = Elapsed(startTime_, now);
    // Same test as IsMaxWaitExceeded, so the two agree for the same moment, and a negative
    // remainder is never returned.
    if (elapsed >= maximumWait_) {
        return std::chrono::milliseconds::zero();
    }
    // Rounds up in effect: 9.9 ms into a 10 ms wait gives 10 - 9 = 1 ms.
    return maximumWait_ - elapsed;
}

PolledTimer::Clock::time_point PolledTimer::GetDeadline() const {
    // Compare in milliseconds so that a huge wait cannot overflow the clock.
    const auto room = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - startTime_);
    if (maximumWait_ >= room) {
        return Clock::time_point::max();
    }
    // A negative wait counts as zero, so the deadline never precedes the start.
    return startTime_ + std::max(maximumWait_, std::chrono::milliseconds::zero());
}

}  // namespace Corvelin::MotionControl::Timing
