#include "threading/callcount.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <type_traits>

namespace Corvelin::MotionControl::Threading {

namespace {

// The wait is a futex on the count itself because it takes a deadline, which
// std::atomic::wait lacks; a mutex and condition variable would cost the
// trivial destruction the count needs. The kernel waits on the count's own
// 32-bit word.
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
              std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(std::is_trivially_destructible_v<CallCount>);

std::uint32_t* CallCountWord(std::atomic<std::uint32_t>& count) noexcept {
    return reinterpret_cast<std::uint32_t*>(&count);
}

}  // namespace

void CallCount::Leave() noexcept {
    count_.fetch_sub(1);
    // A waiter that registers after this test reads the count after it fell.
    if (waiters_.load() != 0) {
        (void)syscall(SYS_futex, CallCountWord(count_), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
    }
}

bool CallCount::SleepWhile(std::uint32_t seen, WaitDeadline::Clock::time_point deadline) noexcept {
    timespec timeout{};
    timespec* limit = nullptr;
    if (!WaitDeadline::IsUnbounded(deadline)) {
        const auto left = deadline - WaitDeadline::Clock::now();
        if (left <= WaitDeadline::Clock::duration::zero()) {
            return false;
        }
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        timeout.tv_sec = static_cast<time_t>(seconds.count());
        timeout.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count());
        limit = &timeout;
    }
    // Returns at once when the count no longer reads `seen`; a wake-up,
    // a signal or the time running out all lead back to the caller's test.
    (void)syscall(SYS_futex, CallCountWord(count_), FUTEX_WAIT_PRIVATE, seen, limit, nullptr, 0);
    return true;
}

bool CallCount::WaitUntilAtMost(std::uint32_t level, WaitDeadline::Clock::time_point deadline) noexcept {
    waiters_.fetch_add(1);
    bool fell = false;
    for (std::uint32_t seen = count_.load();; seen = count_.load()) {
        if (seen <= level) {
            fell = true;
            break;
        }
        if (!SleepWhile(seen, deadline)) {
            break;
        }
    }
    waiters_.fetch_sub(1);
    return fell;
}

}  // namespace Corvelin::MotionControl::Threading
