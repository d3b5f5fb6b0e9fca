/*
 * Checks the display text made from a timespec, the nanosecond conversion and the reading of the
 * wall clock. The text is in local time, so the expected strings hold only while the process runs
 * in UTC. One test switches the zone through TimeZoneGuard, whose destructor sets UTC again for
 * the tests that follow.
 */
#include "utilities/datetimeutilities.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace Corvelin::MotionControl::Utilities {
namespace {

// 2024-03-01 09:05:07 UTC.
constexpr time_t March1st2024 = 1709283907;

TEST(DateTimeUtilitiesTest, FormatsTimestampsWithTruncatedMilliseconds) {
    struct Case {
        time_t seconds;
        long nanoseconds;
        const char* expected;
    };
    // Milliseconds are cut, not rounded: 999'999'999 ns stays at .999, where rounding would have
    // to carry into second 08.
    const Case cases[] = {
        {March1st2024, 4'200'000, "2024-03-01 09:05:07.004"},
        {March1st2024, 999'999'999, "2024-03-01 09:05:07.999"},
        {March1st2024, 1'000'000, "2024-03-01 09:05:07.001"},
        {March1st2024, 999'999, "2024-03-01 09:05:07.000"},
        {March1st2024, 0, "2024-03-01 09:05:07.000"},
        {946684799, 120'000'000, "1999-12-31 23:59:59.120"},
        {0, 0, "1970-01-01 00:00:00.000"},
    };
    DateTimeUtilities utilities;
    for (const auto& c : cases) {
        timespec when{c.seconds, c.nanoseconds};
        const std::string text = utilities.GetDisplayText(when);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(text.size(), 23u);
    }
}

TEST(DateTimeUtilitiesTest, UnconvertibleTimeGivesZeroText) {
    DateTimeUtilities utilities;
    // These seconds lie so far out that the year does not fit the int in tm. The whole text falls
    // back to zeros, so the 5 ms are not shown either.
    for (time_t seconds : {std::numeric_limits<time_t>::max(), std::numeric_limits<time_t>::min()}) {
        timespec when{seconds, 5'000'000};
        EXPECT_EQ(utilities.GetDisplayText(when), "0000-00-00 00:00:00.000") << seconds;
    }
}

// Switches the process time zone for one test and restores UTC afterwards.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone) {
        setenv("TZ", zone, 1);
        // The C library takes up a changed TZ when tzset runs, so the two calls belong together.
        // TZ belongs to the whole process and affects other threads too.
        tzset();
    }
    ~TimeZoneGuard() {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;
};

TEST(DateTimeUtilitiesTest, UsesTheLocalTimeZone) {
    // POSIX zone rule: three hours east of UTC, no daylight saving.
    const TimeZoneGuard zone("XYZ-3");
    timespec when{March1st2024, 0};
    // In a POSIX zone rule the number is what is added to local time to reach UTC, so -3 lies east
    // and 09:05 becomes 12:05.
    EXPECT_EQ(DateTimeUtilities().GetDisplayText(when), "2024-03-01 12:05:07.000");
}

TEST(DateTimeUtilitiesTest, ConvertsNanosecondsToWholeMilliseconds) {
    EXPECT_EQ(DateTimeUtilities::ConvertToMilliseconds(1'999'999), 1);
    EXPECT_EQ(DateTimeUtilities::ConvertToMilliseconds(999'999), 0);
    EXPECT_EQ(DateTimeUtilities::ConvertToMilliseconds(999'999'999), 999);
}

TEST(DateTimeUtilitiesTest, ReadsTheWallClock) {
    timespec now{};
    ASSERT_TRUE(DateTimeUtilities().GetNow(now));
    const auto reference = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    // The two clock readings happen at different moments, so a minute of difference is allowed.
    EXPECT_NEAR(static_cast<double>(now.tv_sec), static_cast<double>(reference), 60.0);
    EXPECT_GE(now.tv_nsec, 0);
    EXPECT_LT(now.tv_nsec, 1'000'000'000);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Utilities
