/*
 * Each way of taking the mutex runs the same ownership test under an inner mutex held only for
 * that bookkeeping, so waiting threads sleep on the condition variable.
 */
#include "threading/recursivetimedmutex.h"

namespace Corvelin::MotionControl::Threading {

bool RecursiveTimedMutex::TakeLocked() {
    const std::thread::id self = std::this_thread::get_id();
    if (depth_ != 0 && owner_ != self) {
        return false;
    }
    owner_ = self;
    ++depth_;
    return true;
}

void RecursiveTimedMutex::lock() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return TakeLocked(); });
}

bool RecursiveTimedMutex::try_lock() {
    std::lock_guard lock(mutex_);
    return TakeLocked();
}

bool RecursiveTimedMutex::try_lock_until(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return released_.wait_until(lock, deadline, [this] { return TakeLocked(); });
}

void RecursiveTimedMutex::unlock() {
    {
        std::lock_guard lock(mutex_);
        if (depth_ == 0 || owner_ != std::this_thread::get_id()) {
            return;
        }
        // Locked twice, the depth drops from 2 to 1 here: the caller still owns it and no waiter
        // is woken.
        if (--depth_ != 0) {
            return;
        }
        owner_ = std::thread::id();
    }
    // Notified after the inner mutex is let go, so the woken thread need not block on it.
    released_.notify_one();
}

}  // namespace Corvelin::MotionControl::Threading
