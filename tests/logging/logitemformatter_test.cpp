/*
 * Checks the exact text made from a log item in both output formats, along with the error lines
 * for input that cannot be formatted. The fixture builds items on a clock with a fixed display
 * text, so whole lines can be compared. A message is escaped by the item first and only then laid
 * out or JSON-encoded by the formatter, and the expected strings show both stages. JSON output has
 * a size limit that the semi-structured form does not share.
 */
#include "logging/logitemformatter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Corvelin::MotionControl::Logging {
namespace {

class FormatterClock : public Utilities::IDateTimeUtilities {
public:
    std::string GetDisplayText(timespec&) override { return "2024-03-01 09:05:07.004"; }
    bool GetNow(timespec& now) override {
        now = {1709283907, 4200000};
        return true;
    }
};

class LogItemFormatterTest : public ::testing::Test {
protected:
    // Passes the fixture's clock, so the stamp in the expected text does not depend on when the
    // test runs.
    std::shared_ptr<LogItem> Item(LogLevel level, LogCategory category, const std::string& message) {
        return std::make_shared<LogItem>(level, category, message, clock_);
    }

    FormatterClock clock_;
};

// Each column is as wide as its longest name here: 11 for Information and 13 for Communication.
// Error therefore gets six spaces and Native API three.
TEST_F(LogItemFormatterTest, SemiStructuredPadsLevelAndCategoryWithoutCutting) {
    const struct {
        LogLevel level;
        LogCategory category;
        std::string expected;
    } cases[] = {
        {LogLevel::Error, LogCategory::Communication, "2024-03-01 09:05:07.004 [Error      ] [Communication] m\n"},
        {LogLevel::Information, LogCategory::NativeApi, "2024-03-01 09:05:07.004 [Information] [Native API   ] m\n"},
        {LogLevel::Critical, LogCategory::User, "2024-03-01 09:05:07.004 [Critical   ] [User         ] m\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LogItemFormatter::Format(Item(c.level, c.category, "m"), LogFormat::SemiStructured), c.expected);
    }
}

TEST_F(LogItemFormatterTest, JsonIsThePrettyObjectWithMembersInOrderAndEscapedText) {
    // The tab is escaped twice: the item turns it into a backslash and a t, then JSON doubles that
    // backslash. The quotes and the backslash in the path are escaped only by the JSON step.
    const auto item = Item(LogLevel::Warning, LogCategory::Internal, "say \"hi\"\tC:\\dir");
    EXPECT_EQ(LogItemFormatter::Format(item, LogFormat::ConcatenatedJson),
              "{\n"
              "  \"timestamp\": \"2024-03-01 09:05:07.004\",\n"
              "  \"level\": \"Warning\",\n"
              "  \"category\": \"Internal\",\n"
              "  \"message\": \"say \\\"hi\\\"\\\\tC:\\\\dir\"\n"
              "}\n");
}

TEST_F(LogItemFormatterTest, AMessageTooLongForTheLogDocumentIsReplacedAndExplained) {
    // Well above the 10240 bytes of the log document, so the text cannot be stored; the line still
    // has an empty message member and reports the original length.
    const std::string message(20000, 'x');
    const auto item = Item(LogLevel::Error, LogCategory::User, message);
    EXPECT_EQ(LogItemFormatter::Format(item, LogFormat::ConcatenatedJson),
              "{\n"
              "  \"timestamp\": \"2024-03-01 09:05:07.004\",\n"
              "  \"level\": \"Error\",\n"
              "  \"category\": \"User\",\n"
              "  \"message\": \"\",\n"
              "  \"messageinvalid\": \"Error converting the message text to JSON (20000 characters)\"\n"
              "}\n");
    // The same item comes out whole here, which shows that the limit belongs to the JSON path and
    // not to the item.
    EXPECT_EQ(LogItemFormatter::Format(item, LogFormat::SemiStructured),
              "2024-03-01 09:05:07.004 [Error      ] [User         ] " + message + "\n");
}

TEST_F(LogItemFormatterTest, TheLongestMessageThatFitsTheLogDocumentIsKept) {
    // Four member slots of 32 bytes, the four names and the three other
    // values with their terminating bytes take 196 of the 10240 bytes,
    // leaving 10043 message bytes plus the message's own terminating byte.
    const auto format = [this](std::size_t length) {
        // The limit depends on this level and category: Warning in place of Error would take two
        // more bytes and lower the longest message to 10041.
        return LogItemFormatter::Format(Item(LogLevel::Error, LogCategory::User, std::string(length, 'x')),
                                        LogFormat::ConcatenatedJson);
    };
    // 196 + 10043 + 1 fills the 10240 bytes exactly, so one more character tips the message into
    // the replacement text.
    EXPECT_NE(format(10043).find(std::string(10043, 'x')), std::string::npos);
    EXPECT_NE(
        format(10044).find("\"messageinvalid\": \"Error converting the message text to JSON (10044 characters)\""),
        std::string::npos);
}

TEST_F(LogItemFormatterTest, InvalidItemsAndUnknownFormatsGiveErrorLines) {
    EXPECT_EQ(LogItemFormatter::Format(nullptr, LogFormat::SemiStructured), "ERROR: Invalid log item\n");
    // The cast makes a value that is neither of the two formats used above; its number appears in
    // the error line.
    EXPECT_EQ(LogItemFormatter::Format(Item(LogLevel::Error, LogCategory::User, "m"), static_cast<LogFormat>(7)),
              "ERROR: Unsupported log format (7)\n");
}

}  // namespace
}  // namespace Corvelin::MotionControl::Logging
