#pragma once

#include <ctime>
#include <string>

#include "utilities/idatetimeutilities.h"

namespace Corvelin::MotionControl::Utilities {

// Wall-clock access and log timestamps. Stateless apart from constants and
// a per-thread memory of the last second broken down, and built on the
// reentrant C calls, so one instance serves any number of threads.
class DateTimeUtilities : public IDateTimeUtilities {
public:
    DateTimeUtilities() = default;

    std::string GetDisplayText(timespec& when) override;
    bool GetNow(timespec& now) override;

    // The wall clock at the kernel's tick resolution (a few milliseconds), for
    // stamps taken on hot paths: reads no hardware clock, so it costs a small
    // fraction of GetNow. False when the clock cannot be read.
    static bool GetCoarseNow(timespec& now);

    // Whole milliseconds, truncated: 1'999'999 ns give 1 ms.
    static long ConvertToMilliseconds(long nanoseconds);

    // localtime_r, remembered per thread for the last second asked about
    // (and the time zone then in force), so that a stream of log lines
    // breaks its time down once a second, not once a line. False when the
    // time cannot be broken down. Any thread; never blocks.
    static bool ToLocalTime(time_t seconds, tm& local);

private:
    // Width of the millisecond field of a timestamp.
    static constexpr int millisecondDigits_ = 3;
    // What timespec_get returns when it cannot read the clock.
    static constexpr int clockFailureValue_ = 0;
};

}  // namespace Corvelin::MotionControl::Utilities
