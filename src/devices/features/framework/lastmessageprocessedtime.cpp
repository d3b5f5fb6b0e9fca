#include "devices/features/framework/lastmessageprocessedtime.h"

namespace Corvelin::MotionControl::Devices::Features {

LastMessageProcessedTime::Clock::time_point LastMessageProcessedTime::Get() const {
    return Clock::time_point(Clock::duration(ticks_.load(std::memory_order_acquire)));
}

void LastMessageProcessedTime::Set(Clock::time_point time) {
    {
        // Storing under the mutex closes the gap between a waiter's test and
        // its sleep, so no wake-up is lost.
        std::lock_guard lock(mutex_);
        ticks_.store(time.time_since_epoch().count(), std::memory_order_release);
    }
    changed_.notify_all();
}

bool LastMessageProcessedTime::WaitUntilLaterThan(Clock::time_point after,
                                                  std::optional<Clock::time_point> deadline) const {
    std::unique_lock lock(mutex_);
    if (!deadline) {
        changed_.wait(lock, [&] { return IsLaterThan(after); });
        return true;
    }
    return changed_.wait_until(lock, *deadline, [&] { return IsLaterThan(after); });
}

}  // namespace Corvelin::MotionControl::Devices::Features
