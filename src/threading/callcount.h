#pragma once

#include <atomic>
#include <cstdint>

#include "threading/waitdeadline.h"

namespace Corvelin::MotionControl::Threading {

// The number of calls inside something (the C interface's frame), which one
// thread can wait on until the others have left, with or without a deadline:
// the frame is taken apart only when no other call is in it, and the wait
// at unload must end even when a call never leaves.
//
// Constant-initialised and trivially destructible: a static one counts from
// before the first static constructor runs until the process ends, static
// destruction included (a call may leave after the owner's destructor).
//
// Any thread. Enter and Leave never block; WaitUntilAtMost blocks until the
// count is at most the given level or the deadline passes. Both counts are
// sequentially consistent, so a caller may pair them with a flag of its own
// (the frame's "changing" flag) without a lock. No failure codes.
class CallCount {
public:
    constexpr CallCount() noexcept = default;
    CallCount(const CallCount&) = delete;
    CallCount& operator=(const CallCount&) = delete;

    void Enter() noexcept { count_.fetch_add(1); }
    // Wakes the waiters, if any.
    void Leave() noexcept;
    std::uint32_t Load() const noexcept { return count_.load(); }

    // Whether the count was at most `level` before `deadline` passed; an
    // unbounded deadline (WaitDeadline::IsUnbounded) waits for as long as it
    // takes. Woken by each Leave, never by polling.
    bool WaitUntilAtMost(std::uint32_t level, WaitDeadline::Clock::time_point deadline) noexcept;

private:
    // Sleeps while the count still reads `seen`, until a Leave or the
    // deadline; false once the deadline has passed.
    bool SleepWhile(std::uint32_t seen, WaitDeadline::Clock::time_point deadline) noexcept;

    std::atomic<std::uint32_t> count_{0};
    // Threads inside WaitUntilAtMost: a Leave without them makes no system
    // call.
    std::atomic<std::uint32_t> waiters_{0};
};

}  // namespace Corvelin::MotionControl::Threading
