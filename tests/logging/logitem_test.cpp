/*
 * Pins down how a log item cleans its message, keeps its level and category and takes its time
 * from an injected clock, and how a registered handler passes a finished line to a plain callback.
 * The two fake clocks stand at opposite ends: one refuses to give a time, which must leave the
 * item invalid, and the other gives one fixed instant. The callback test records into two
 * namespace-level vectors, which have to be emptied before the handler runs.
 */
#include "logging/logitem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logging/registeredlogginghandler.h"

namespace Corvelin::MotionControl::Logging {
namespace {

class BrokenClock : public Utilities::IDateTimeUtilities {
public:
    std::string GetDisplayText(timespec&) override { return "never"; }
    // Leaves the argument untouched, so the item has no usable time to fall back on.
    bool GetNow(timespec&) override { return false; }
};

class FixedClock : public Utilities::IDateTimeUtilities {
public:
    std::string GetDisplayText(timespec& when) override { return "t=" + std::to_string(when.tv_sec); }
    bool GetNow(timespec& now) override {
        // Seconds since the epoch for 2024-03-01 09:05:07 UTC, plus 4.2 ms given in nanoseconds.
        now = {1709283907, 4200000};
        return true;
    }
};

TEST(LogItemTest, EscapesControlBytesAndPassesEverythingElse) {
    // Tab, newline, carriage return, vertical tab and form feed become a backslash and a letter;
    // other control bytes, 0x7f and an embedded NUL are dropped. The NUL case needs the explicit
    // length 3, because a plain literal would end at the NUL. A backslash already in the text is
    // not doubled, so a real tab and a typed backslash-t give the same output.
    const std::pair<std::string, std::string> cases[] = {
        {"a\tb", "a\\tb"},
        {"a\nb\rc\vd\fe", "a\\nb\\rc\\vd\\fe"},
        {"x\x07y\x1bz\x7f", "xyz"},
        {std::string("a\0b", 3), "ab"},
        {"a\\tb", "a\\tb"},
        {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        LogItem item(LogLevel::Warning, LogCategory::User, input);
        EXPECT_TRUE(item.IsValid());
        EXPECT_EQ(item.GetLogMessage(), expected);
        // A queued line is made on the logging worker with the stamp taken
        // when it was logged: escaped alike.
        const timespec stamp{1700000000, 5000000};
        LogItem queued(LogLevel::Warning, LogCategory::User, stamp, input);
        EXPECT_TRUE(queued.IsValid());
        EXPECT_EQ(queued.GetLogMessage(), expected);
        EXPECT_EQ(queued.GetTimeStamp().tv_sec, stamp.tv_sec);
    }
}

TEST(LogItemTest, KeepsLevelCategoryAndTheirNames) {
    LogItem item(LogLevel::Critical, LogCategory::NativeApi, "m");
    EXPECT_EQ(item.GetLogLevel(), LogLevel::Critical);
    EXPECT_EQ(item.GetLogCategory(), LogCategory::NativeApi);
    EXPECT_EQ(item.GetLogLevelString(), "Critical");
    EXPECT_EQ(item.GetLogCategoryString(), "Native API");
    // 23 characters is the length of a stamp such as 2024-03-01 09:05:07.004, down to
    // milliseconds.
    EXPECT_EQ(item.GetLogTimeStampString().size(), 23u);
}

TEST(LogItemTest, StaysInvalidWithDefaultsWhenTheClockFails) {
    BrokenClock clock;
    LogItem item(LogLevel::Error, LogCategory::Communication, "lost", clock);
    EXPECT_FALSE(item.IsValid());
    // None of the constructor's arguments survive: Error, Communication and the text give way to
    // the defaults.
    EXPECT_EQ(item.GetLogLevel(), LogLevel::Information);
    EXPECT_EQ(item.GetLogCategory(), LogCategory::Internal);
    EXPECT_EQ(item.GetLogMessage(), "");
}

TEST(LogItemTest, TimestampComesFromTheClockAndBreaksDownInLocalTime) {
    FixedClock clock;
    LogItem item(LogLevel::Error, LogCategory::User, "m", clock);
    EXPECT_EQ(item.GetLogTimeStampString(), "t=1709283907");
    const std::tm local = item.GetLogLocaleTimeStamp();  // TZ=UTC in tests
    // std::tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024.
    EXPECT_EQ(local.tm_year, 124);
    EXPECT_EQ(local.tm_mon, 2);
    EXPECT_EQ(local.tm_mday, 1);
    EXPECT_EQ(local.tm_hour, 9);
}

// The handler takes a bare function pointer, which cannot carry captured state, so the callback
// has to record into globals.
std::vector<std::string> g_lines;
std::vector<unsigned> g_userData;

void RecordLine(const char* text, unsigned length, unsigned userData) {
    // Builds the string from the given length, so a wrong length shows up as a cut or overlong
    // line.
    g_lines.emplace_back(text, length);
    g_userData.push_back(userData);
}

TEST(RegisteredLoggingHandlerTest, HandsTheLineWithItsLengthAndUserData) {
    g_lines.clear();
    g_userData.clear();
    RegisteredLoggingHandler handler(&RecordLine, ZORV_LogLevel_Warning, 0x6, 77, nullptr);
    EXPECT_EQ(handler.GetLogLevel(), ZORV_LogLevel_Warning);
    EXPECT_EQ(handler.GetCategoryFilter(), 0x6u);
    // The text is already formatted at this stage: its line breaks must arrive as they are,
    // without the escaping a log item applies.
    handler.LogItem("{\n  \"a\": 1\n}\n");
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0], "{\n  \"a\": 1\n}\n");
    EXPECT_EQ(g_userData[0], 77u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Logging
