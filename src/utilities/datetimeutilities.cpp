/*
 * Reads the wall clock and turns seconds into local calendar fields and log text. Both conversions
 * go through one cache per thread, keyed by the second and the zone, so localtime_r and strftime
 * run again only when either changes or the last attempt failed. The lookup comes first, because a
 * refill also discards the text built from the old fields. Milliseconds are worked out on each
 * call and joined to the cached text.
 */
#include "utilities/datetimeutilities.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace Corvelin::MotionControl::Utilities {

namespace {

constexpr long NanosecondsPerMillisecond = 1'000'000;
constexpr const char* UnconvertibleTimeText = "0000-00-00 00:00:00.000";

// The zone localtime_r converts with, as far as it shows: tzset (which a
// zone change needs before localtime_r sees it) sets all of these.
struct DateTimeZoneKey {
    long offset = 0;
    int daylight = 0;
    std::array<char, 16> standardName{};
    std::array<char, 16> daylightName{};

    static DateTimeZoneKey Now() {
        DateTimeZoneKey key;
        key.offset = ::timezone;
        key.daylight = ::daylight;
        CopyName(::tzname[0], key.standardName);
        CopyName(::tzname[1], key.daylightName);
        return key;
    }
    // Needs a zero-filled array: at most 15 bytes are copied, so the last stays 0, and equal names
    // leave equal bytes throughout for the defaulted comparison. A null name leaves the array all
    // zero.
    static void CopyName(const char* name, std::array<char, 16>& into) {
        if (name != nullptr) {
            std::strncpy(into.data(), name, into.size() - 1);
        }
    }
    bool operator==(const DateTimeZoneKey&) const = default;
};

// Per thread: the last second broken down, and its "%F %T" text.
struct DateTimeSecondCache {
    bool valid = false;
    time_t seconds = 0;
    DateTimeZoneKey zone;
    tm local{};
    bool textValid = false;
    std::array<char, 64> text{};
    std::size_t textLength = 0;
};

// The returned reference stays usable for the thread's lifetime, but the next call on that thread
// may overwrite what it shows.
DateTimeSecondCache& DateTimeSecondCacheFor(time_t seconds, bool& fresh) {
    thread_local DateTimeSecondCache cache;
    const DateTimeZoneKey zone = DateTimeZoneKey::Now();
    fresh = cache.valid && cache.seconds == seconds && cache.zone == zone;
    if (!fresh) {
        // A failed conversion is remembered as not valid, so asking for the same second again
        // retries it.
        cache.valid = localtime_r(&seconds, &cache.local) != nullptr;
        cache.seconds = seconds;
        cache.zone = zone;
        cache.textValid = false;
    }
    return cache;
}

}  // namespace

bool DateTimeUtilities::ToLocalTime(time_t seconds, tm& local) {
    bool fresh = false;
    const DateTimeSecondCache& cache = DateTimeSecondCacheFor(seconds, fresh);
    if (!cache.valid) {
        return false;
    }
    local = cache.local;
    return true;
}

std::string DateTimeUtilities::GetDisplayText(timespec& when) {
    bool fresh = false;
    DateTimeSecondCache& cache = DateTimeSecondCacheFor(when.tv_sec, fresh);
    if (!cache.valid) {
        return UnconvertibleTimeText;
    }
    if (!cache.textValid) {
        // Large enough for any year an int tm_year can hold.
        cache.textLength = std::strftime(cache.text.data(), cache.text.size(), "%F %T", &cache.local);
        // strftime returns 0 when the text does not fit and leaves the buffer unspecified;
        // textValid stays false, so that buffer is not reused.
        if (cache.textLength == 0) {
            return UnconvertibleTimeText;
        }
        cache.textValid = true;
    }

    const long milliseconds = ConvertToMilliseconds(when.tv_nsec);
    // For example, -5'000'000 ns gives -5 and the field "-05". From -999'999 to -1 ns the division
    // gives 0, which takes the ordinary path below.
    if (milliseconds < 0) {
        // Not a time a clock gives; shown as printf shows it.
        std::array<char, 96> text{};
        if (std::snprintf(text.data(), text.size(), "%s.%0*ld", cache.text.data(), millisecondDigits_,
                          milliseconds) < 0) {
            return UnconvertibleTimeText;
        }
        return std::string(text.data());
    }
    // The milliseconds, zero-padded to their width.
    std::array<char, 24> digits{};
    const auto converted = std::to_chars(digits.data(), digits.data() + digits.size(), milliseconds);
    if (converted.ec != std::errc()) {
        return UnconvertibleTimeText;
    }
    const auto length = static_cast<std::size_t>(converted.ptr - digits.data());
    constexpr auto width = static_cast<std::size_t>(millisecondDigits_);
    // The test keeps the unsigned subtraction from wrapping. 45'678'901 ns gives "45", one zero of
    // padding and ".045"; 1'234'000'000 ns gives "1234", no padding and ".1234".
    const std::size_t padding = length < width ? width - length : 0;
    std::string text;
    text.reserve(cache.textLength + 1 + padding + length);
    text.append(cache.text.data(), cache.textLength).append(1, '.').append(padding, '0').append(digits.data(), length);
    return text;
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
