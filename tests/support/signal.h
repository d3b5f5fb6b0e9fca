#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Corvelin::MotionControl::Testing {

// A one-shot event that a test and a worker thread can wait on from either
// side, so that tests wait on conditions instead of sleeping.
class Signal {
public:
    // Notifies under the lock: a waiter may destroy the signal as soon as it
    // wakes.
    void Set() {
        std::lock_guard lock(mutex_);
        set_ = true;
        changed_.notify_all();
    }

    bool IsSet() const {
        std::lock_guard lock(mutex_);
        return set_;
    }

    bool WaitFor(std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [this] { return set_; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool set_ = false;
};

}  // namespace Corvelin::MotionControl::Testing
