#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace Corvelin::MotionControl::Discovery::Legacy {

// Wakes a transport pass that waits for its data-stream threads: each
// thread calls Notify when it has finished, and so does a cancel request.
// Shared (std::shared_ptr) between the pass and its threads, so a thread
// that finishes after the pass has given up on it still finds it. Any
// thread; Notify never blocks for long.
class LegacyDiscoveryThreadSignal {
public:
    void Notify();

    // Blocks until `done()` is true, checking it first and again after every
    // Notify, or until `slice` (when given) has passed; the answer of the
    // last check.
    bool WaitUntil(const std::function<bool()>& done, std::optional<std::chrono::milliseconds> slice);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t generation_ = 0;
};

}  // namespace Corvelin::MotionControl::Discovery::Legacy
