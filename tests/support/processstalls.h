#pragma once

#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

namespace Corvelin::MotionControl::Testing {

// Tells when this process was not run: a thread of its own sleeps a
// millisecond at a time and notes each wake-up that came Least or more
// late. A test that judges a library call by its wait (an answer out early
// in it, yet missed) asks whether such stalls took a good part of that
// wait: a process the machine did not run then (two cores shared by several
// sanitized test processes) missed nothing a user would call a fault.
//
// One per process, started by its first use and never destroyed: its
// thread runs until the process ends, and the exit of a forked child, which
// has no such thread, waits for none. Any thread may ask.
class ProcessStalls {
public:
    using Clock = std::chrono::steady_clock;

    // Wake-ups less late than this are not noted.
    static constexpr auto Least = std::chrono::milliseconds(20);

    static ProcessStalls& Instance();

    // How long, in all, the process was noted not run within [from, to].
    Clock::duration StalledWithin(Clock::time_point from, Clock::time_point to);

    ProcessStalls(const ProcessStalls&) = delete;
    ProcessStalls& operator=(const ProcessStalls&) = delete;

private:
    ProcessStalls();
    ~ProcessStalls() = default;
    void Watch();

    std::mutex mutex_;
    // Each stall: from when the late wake-up was due to when it came.
    std::vector<std::pair<Clock::time_point, Clock::time_point>> stalls_;
};

}  // namespace Corvelin::MotionControl::Testing
