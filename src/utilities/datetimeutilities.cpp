#include "utilities/datetimeutilities.h"

#include <array>
#include <cstdio>

namespace Corvelin::MotionControl::Utilities {

namespace {

constexpr long NanosecondsPerMillisecond = 1'000'000;
constexpr const char* UnconvertibleTimeText = "0000-00-00 00:00:00.000";

}  // namespace

std::string DateTimeUtilities::GetDisplayText(timespec& when) {
    const time_t seconds = when.tv_sec;
    tm broken{};
    if (localtime_r(&seconds, &broken) == nullptr) {
        return UnconvertibleTimeText;
    }

    // Large enough for any year an int tm_year can hold.
    std::array<char, 64> dateAndTime{};
    if (std::strftime(dateAndTime.data(), dateAndTime.size(), "%F %T", &broken) == 0) {
        return UnconvertibleTimeText;
    }

    std::array<char, 96> text{};
    const int length = std::snprintf(text.data(), text.size(), "%s.%0*ld", dateAndTime.data(), millisecondDigits_,
                                     ConvertToMilliseconds(when.tv_nsec));
    if (length < 0) {
        return UnconvertibleTimeText;
    }
    return std::string(text.data());
}

bool DateTimeUtilities::GetNow(timespec& now) {
    return timespec_get(&now, TIME_UTC) != clockFailureValue_;
}

bool DateTimeUtilities::GetCoarseNow(timespec& now) {
#ifdef CLOCK_REALTIME_COARSE
    return clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0;
#else
    return clock_gettime(CLOCK_REALTIME, &now) == 0;
#endif
}

long DateTimeUtilities::ConvertToMilliseconds(long nanoseconds) {
    return nanoseconds / NanosecondsPerMillisecond;
}

}  // namespace Corvelin::MotionControl::Utilities
