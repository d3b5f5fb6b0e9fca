#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>
#include <type_traits>

namespace Corvelin::MotionControl::Threading {

// Turns a wait into the moment it ends on the steady clock, without
// overflowing: every wait the library takes from an application (any 64-bit
// number of milliseconds, INT64_MAX and INT64_MIN included) goes through here
// before it is added to a time.
//
// A wait too long for the clock ends at Clock::time_point::max(), which no
// clock reading reaches (IsUnbounded); a wait too far back ends at
// Clock::time_point::min(). What a negative wait means is the caller's to
// decide; this only keeps the sum in range. Pure functions: any thread, never
// blocks.
class WaitDeadline {
public:
    using Clock = std::chrono::steady_clock;

    // `wait` in the clock's own unit, saturated at the unit's range.
    template <typename Rep, typename Period>
    static constexpr Clock::duration ToClockDuration(std::chrono::duration<Rep, Period> wait) noexcept {
        static_assert(std::is_integral_v<Rep>, "waits are whole numbers");
        using Wait = std::chrono::duration<std::int64_t, Period>;
        const Wait whole(static_cast<std::int64_t>(wait.count()));
        if constexpr (std::ratio_greater_v<Period, Clock::period>) {
            // The longest and shortest waits of this unit the clock can hold
            // (rounded towards zero, so each converts without overflow).
            constexpr Wait longest = std::chrono::duration_cast<Wait>(Clock::duration::max());
            constexpr Wait shortest = std::chrono::duration_cast<Wait>(Clock::duration::min());
            if (whole > longest) {
                return Clock::duration::max();
            }
            if (whole < shortest) {
                return Clock::duration::min();
            }
        }
        return std::chrono::duration_cast<Clock::duration>(whole);
    }

    // `start` + `wait`, saturated at the clock's range.
    static Clock::time_point After(Clock::time_point start, Clock::duration wait) noexcept;
    template <typename Rep, typename Period>
    static Clock::time_point After(Clock::time_point start, std::chrono::duration<Rep, Period> wait) noexcept {
        return After(start, ToClockDuration(wait));
    }

    // Now + `wait`, saturated.
    template <typename Rep, typename Period>
    static Clock::time_point FromNow(std::chrono::duration<Rep, Period> wait) noexcept {
        return After(Clock::now(), ToClockDuration(wait));
    }

    // True for a deadline that no clock reading reaches: the wait has no end
    // of its own.
    static bool IsUnbounded(Clock::time_point deadline) noexcept { return deadline == Clock::time_point::max(); }
};

}  // namespace Corvelin::MotionControl::Threading
