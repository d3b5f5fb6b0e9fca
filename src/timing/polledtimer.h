#pragma once

#include <chrono>

namespace Corvelin::MotionControl::Timing {

// A deadline on the steady clock that its owner tests when it likes: start
// and retry limits, retry periods. Used by one thread at a time.
class PolledTimer {
public:
    using Clock = std::chrono::steady_clock;

    // The wait runs from now when start is true, else from the clock's zero
    // point (so the timer counts as run out until Start is called).
    PolledTimer(std::chrono::milliseconds maximumWait, bool start);
    virtual ~PolledTimer() = default;

    // Restarts the wait from now.
    void Start();

    std::chrono::milliseconds GetMaxWait() const;
    Clock::time_point GetStartTime() const;

    // True when the time since the start, truncated to whole milliseconds,
    // has reached the maximum wait. A wait of 0 ms is exceeded at once.
    bool IsMaxWaitExceeded() const;
    bool IsMaxWaitExceeded(Clock::time_point now) const;

    // Whole milliseconds still to wait, 0 once exceeded: after sleeping this
    // long the timer is exceeded.
    std::chrono::milliseconds Remaining() const;
    std::chrono::milliseconds Remaining(Clock::time_point now) const;

    // The moment the timer runs out, for condition-variable waits; clamped to
    // the clock's range.
    Clock::time_point GetDeadline() const;

private:
    Clock::time_point startTime_{};
    std::chrono::milliseconds maximumWait_;
};

}  // namespace Corvelin::MotionControl::Timing
