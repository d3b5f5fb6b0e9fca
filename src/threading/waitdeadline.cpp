/*
 * Adds a wait to a time point in raw clock ticks, clamping a sum that would overflow.
 */
#include "threading/waitdeadline.h"

namespace Corvelin::MotionControl::Threading {

WaitDeadline::Clock::time_point WaitDeadline::After(Clock::time_point start, Clock::duration wait) noexcept {
    using Ticks = Clock::rep;
    const Ticks from = start.time_since_epoch().count();
    Ticks sum = 0;
    if (__builtin_add_overflow(from, wait.count(), &sum)) {
        // Overflow needs both operands of one sign, so the wait's sign tells which end was passed.
        return wait.count() > 0 ? Clock::time_point::max() : Clock::time_point::min();
    }
    return Clock::time_point(Clock::duration(sum));
}

}  // namespace Corvelin::MotionControl::Threading
