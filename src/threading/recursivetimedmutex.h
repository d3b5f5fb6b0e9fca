#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "threading/waitdeadline.h"

namespace Corvelin::MotionControl::Threading {

// A recursive mutex that a caller can also wait for with a time limit (a
// TimedLockable: std::unique_lock and std::lock_guard work with it). Built on
// a plain mutex and a condition variable rather than on the C library's timed
// locks, which thread checkers do not follow, so every acquisition and
// release stays visible to them.
//
// Any thread. The holder may take it again; it is free once every lock has
// been matched by an unlock. Unlocking it without holding it is a fault of
// the caller and is ignored.
class RecursiveTimedMutex {
public:
    RecursiveTimedMutex() = default;
    RecursiveTimedMutex(const RecursiveTimedMutex&) = delete;
    RecursiveTimedMutex& operator=(const RecursiveTimedMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();

    template <typename Rep, typename Period>
    bool try_lock_for(const std::chrono::duration<Rep, Period>& wait) {
        return try_lock_until(WaitDeadline::FromNow(wait));
    }
    bool try_lock_until(std::chrono::steady_clock::time_point deadline);

private:
    // True when the calling thread may take it now; takes it.
    bool TakeLocked();

    std::mutex mutex_;
    std::condition_variable released_;
    std::thread::id owner_;
    std::size_t depth_ = 0;
};

}  // namespace Corvelin::MotionControl::Threading
