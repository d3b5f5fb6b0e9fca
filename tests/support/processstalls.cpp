/*
 * A detached thread times its own sleeps and lists the late wake-ups; queries sum how far those
 * overlap an interval, under the mutex both share.
 */
#include "support/processstalls.h"

#include <algorithm>
#include <thread>

namespace Corvelin::MotionControl::Testing {

ProcessStalls& ProcessStalls::Instance() {
    static ProcessStalls* const stalls = new ProcessStalls;
    return *stalls;
}

ProcessStalls::ProcessStalls() { std::thread([this] { Watch(); }).detach(); }

void ProcessStalls::Watch() {
    constexpr auto Sleep = std::chrono::milliseconds(1);
    while (true) {
        const Clock::time_point due = Clock::now() + Sleep;
        std::this_thread::sleep_for(Sleep);
        // Due at 1 ms but awake at 31 ms is 30 ms late, so noted; a stall still running is not yet
        // listed.
        if (const Clock::time_point now = Clock::now(); now - due >= Least) {
            std::lock_guard lock(mutex_);
            stalls_.emplace_back(due, now);
        }
    }
}

ProcessStalls::Clock::duration ProcessStalls::StalledWithin(Clock::time_point from, Clock::time_point to) {
    std::lock_guard lock(mutex_);
    Clock::duration stalled{0};
    for (const auto& [start, end] : stalls_) {
        const Clock::time_point first = std::max(start, from);
        const Clock::time_point last = std::min(end, to);
        // Clipped to the interval: a stall of 10 to 40 asked within 20 to 100 adds 20; one outside
        // adds nothing.
        if (first < last) {
            stalled += last - first;
        }
    }
    return stalled;
}

}  // namespace Corvelin::MotionControl::Testing
