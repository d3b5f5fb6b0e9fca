#pragma once

#include <mutex>

#include "threading/deferredcallbacks.h"

namespace Corvelin::MotionControl::Threading {

// Scoped lock over one of the recursive mutexes that guard shared tables
// (message processors, receive buffers, device maps). Recursive, so a thread
// that already holds the mutex may take it again through a nested guard.
// While it is held, callbacks held back on the thread stay held back
// (DeferredCallbacks::RunHeldBackIfUnlocked waits for its release).
class LockGuard {
public:
    explicit LockGuard(std::recursive_mutex& mutex) : mutex_(mutex) { mutex_.lock(); }
    virtual ~LockGuard() { mutex_.unlock(); }

    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    std::recursive_mutex& mutex_;
    const DeferredCallbacks::HeldLock held_;
};

}  // namespace Corvelin::MotionControl::Threading
