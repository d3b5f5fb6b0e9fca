#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <thread>
#include <utility>

namespace Corvelin::MotionControl::Testing {

// Runs `call` (a C-interface or feature call that may block) on a thread of
// its own, so that a test can act on another thread while it waits. A call
// still blocked when the object goes is first given `unblock` (a test that
// failed must not hang), then joined.
class CallOnThread {
public:
    explicit CallOnThread(std::function<std::uint32_t()> call, std::function<void()> unblock = {})
        : unblock_(std::move(unblock)),
          task_(std::move(call)),
          result_(task_.get_future()),
          thread_([this] { Run(); }) {}
    ~CallOnThread() {
        if (result_.valid() && result_.wait_for(std::chrono::seconds(0)) != std::future_status::ready && unblock_) {
            unblock_();
        }
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    CallOnThread(const CallOnThread&) = delete;
    CallOnThread& operator=(const CallOnThread&) = delete;

    // Whether the call returned within `limit`.
    bool Returned(std::chrono::milliseconds limit) { return result_.wait_for(limit) == std::future_status::ready; }
    // Whether, within `limit`, the call returned or its thread fell asleep in
    // the kernel, as a thread does that waits for a lock another holds. For
    // a test that must let the holder go on only once the call either got
    // through or is stopped at the lock: no event tells it the latter.
    // Polls the thread's state (Linux's /proc), without sleeping.
    bool ReturnedOrAsleep(std::chrono::milliseconds limit);
    // The call's result; only once it returned, and only once.
    std::uint32_t Result() { return result_.get(); }

private:
    void Run();

    const std::function<void()> unblock_;
    std::packaged_task<std::uint32_t()> task_;
    std::future<std::uint32_t> result_;
    // The kernel's id of the thread, once it runs the call.
    std::atomic<pid_t> threadId_{0};
    std::thread thread_;
};

}  // namespace Corvelin::MotionControl::Testing
