#include "discovery/legacy/legacydiscoverythreadsignal.h"

#include "threading/waitdeadline.h"

namespace Corvelin::MotionControl::Discovery::Legacy {

void LegacyDiscoveryThreadSignal::Notify() {
    {
        std::lock_guard lock(mutex_);
        ++generation_;
    }
    changed_.notify_all();
}

bool LegacyDiscoveryThreadSignal::WaitUntil(const std::function<bool()>& done,
                                            std::optional<std::chrono::milliseconds> slice) {
    // Without a slice the wait has no end of its own.
    const auto until = Threading::WaitDeadline::FromNow(slice.value_or(std::chrono::milliseconds::zero()));
    std::unique_lock lock(mutex_);
    while (true) {
        // The generation is read before the check, so a Notify after the
        // check is never missed.
        const std::uint64_t seen = generation_;
        lock.unlock();
        if (done()) {
            return true;
        }
        lock.lock();
        const auto moved = [&] { return generation_ != seen; };
        if (slice) {
            if (!changed_.wait_until(lock, until, moved)) {
                lock.unlock();
                return done();
            }
        } else {
            changed_.wait(lock, moved);
        }
    }
}

}  // namespace Corvelin::MotionControl::Discovery::Legacy
