#include "devices/features/framework/lastmessageprocessedtime.h"

namespace Corvelin::MotionControl::Devices::Features {

LastMessageProcessedTime::Clock::time_point LastMessageProcessedTime::Get() const {
    return Clock::time_point(Clock::duration(ticks_.load(std::memory_order_acquire)));
}

void LastMessageProcessedTime::Set(Clock::time_point time) {
    // Sequentially consistent with the waiter's count and test: either the
    // waiter's test sees the new time, or this sees the waiter and wakes it.
    // A reply nobody is blocked on (the waiter spun for it, or there is no
    // waiter) costs no lock on the reader thread.
    ticks_.store(time.time_since_epoch().count());
    if (waiters_.load() != 0) {
        WakeWaiters();
    }
}

bool LastMessageProcessedTime::WaitUntilLaterThan(Clock::time_point after, std::optional<Clock::time_point> deadline,
                                                  const std::stop_token& cancel) const {
    if (IsLaterThan(after)) {
        return true;
    }
    // Registered before the lock is taken (it runs at once when the cancel
    // has come already, and it takes the lock), and unregistered after the
    // lock is released.
    std::optional<std::stop_callback<CancelWaker>> onCancel;
    if (cancel.stop_possible()) {
        onCancel.emplace(cancel, CancelWaker{this});
    }
    const auto ready = [&] { return IsLaterThan(after) || cancel.stop_requested(); };
    std::unique_lock lock(mutex_);
    waiters_.fetch_add(1);
    if (!deadline) {
        changed_.wait(lock, ready);
    } else {
        changed_.wait_until(lock, *deadline, ready);
    }
    waiters_.fetch_sub(1);
    return IsLaterThan(after);
}

void LastMessageProcessedTime::WakeWaiters() const noexcept {
    {
        // Taking the lock closes the gap between a waiter's test and its
        // sleep, so no wake-up is lost.
        std::lock_guard lock(mutex_);
    }
    changed_.notify_all();
}

}  // namespace Corvelin::MotionControl::Devices::Features
