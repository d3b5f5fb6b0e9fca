#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>

namespace Corvelin::MotionControl::Devices::Features {

// The time a feature last accepted a message from its controller, together
// with the means to wait for it to move.
//
// The stream's reader thread records the time; commands on other threads read
// it and wait for it. Reads are lock-free. A waiter is woken the moment a
// newer time is recorded, so a reply ends its command's wait at once rather
// than at the next turn of a polling loop; recording takes a lock only while
// someone is blocked waiting.
class LastMessageProcessedTime {
public:
    using Clock = std::chrono::steady_clock;

    // Starts at the clock's epoch, which lies before any time a command takes.
    LastMessageProcessedTime() = default;
    LastMessageProcessedTime(const LastMessageProcessedTime&) = delete;
    LastMessageProcessedTime& operator=(const LastMessageProcessedTime&) = delete;
    ~LastMessageProcessedTime() = default;

    Clock::time_point Get() const;

    // Stores `time` and wakes every waiter.
    void Set(Clock::time_point time);

    // Blocks until the stored time is strictly later than `after`, until
    // `deadline` has passed (no deadline: without limit) or until `cancel`
    // stops. True when the time moved past `after`; a time recorded by the
    // moment the deadline is reached or the cancel comes still counts.
    bool WaitUntilLaterThan(Clock::time_point after, std::optional<Clock::time_point> deadline,
                            const std::stop_token& cancel = {}) const;

private:
    // Run by a cancel: wakes the waiters so they see it.
    struct CancelWaker {
        const LastMessageProcessedTime* time;
        void operator()() const noexcept { time->WakeWaiters(); }
    };

    bool IsLaterThan(Clock::time_point after) const { return Get() > after; }
    void WakeWaiters() const noexcept;

    std::atomic<Clock::rep> ticks_{0};
    // Waiters blocked (or about to block) on changed_.
    mutable std::atomic<std::uint32_t> waiters_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
