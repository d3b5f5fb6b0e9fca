#pragma once

#include <mutex>

namespace Corvelin::MotionControl::Threading {

// Scoped lock over one of the recursive mutexes that guard shared tables
// (message processors, receive buffers, device maps). Recursive, so a thread
// that already holds the mutex may take it again through a nested guard.
class LockGuard {
public:
    explicit LockGuard(std::recursive_mutex& mutex) : mutex_(mutex) { mutex_.lock(); }
    virtual ~LockGuard() { mutex_.unlock(); }

    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    std::recursive_mutex& mutex_;
};

}  // namespace Corvelin::MotionControl::Threading
