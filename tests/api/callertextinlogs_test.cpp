// Text a caller hands the library, as the log shows it, through the C
// interface: a line that records a call, the start-up or an open shows it as
// given, at most 2,048 bytes of it; a sentence the library adds to refuse it
// quotes it one way (escaped, UTF-8 kept, cut short), so a Warning stays
// short and cannot be forged; every record a logging callback receives and
// every record of a ConcatenatedJson file is valid UTF-8 JSON, whatever
// bytes the text holds; a user message keeps its valid UTF-8 as it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zorv_qv_native.h"
#include "support/logfilemessages.h"
#include "support/openedsimulation.h"
#include "support/pseudoterminal.h"
#include "support/sourcetree.h"
#include "support/testenvironment.h"
#include "utilities/escapedandquoted.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Utilities::EscapedAndQuoted;

constexpr const char* CallerTextServo = R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})";

// Longer than any line should be that shows a caller's text.
constexpr std::size_t CallerTextShortLine = 1024;

struct CallerText {
    const char* label;
    std::string text;
    // Whether the text is valid UTF-8 without control bytes: a user message
    // then arrives as it was given.
    bool arrivesAsGiven;
};

const std::vector<CallerText>& CallerTexts() {
    static const std::vector<CallerText> texts{
        {"quote", "a\" was accepted. \"b", true},
        {"backslash", "folder\\name\\", true},
        {"line break", "first\nsecond", false},
        {"Latin-1 degree sign", "20\xb0" "C", false},
        {"bytes 0x80-0xFF", "\x80\x9f\xa0\xc0\xff", false},
        {"valid UTF-8", "5 \xc2\xb5m at 20\xc2\xb0", true},
        {"1 MiB", std::string(std::size_t{1} << 20, 'm'), false},
    };
    return texts;
}

// The text as a JSON string of a settings text: bytes of 0x80 and above as
// they are, which the library's reader takes.
std::string CallerTextJsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}


// Every record handed to the logging callback, as it arrived.
struct CallerTextRecords {
    static void OnRecord(const char* text, unsigned length, unsigned /*userData*/) {
        std::lock_guard lock(mutex);
        records.emplace_back(text, length);
    }
    static std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return records;
    }
    static void Clear() {
        std::lock_guard lock(mutex);
        records.clear();
    }
    static inline std::mutex mutex;
    static inline std::vector<std::string> records;
};

bool CallerTextRecordsHold(const std::string& text) {
    const auto records = CallerTextRecords::Take();
    return std::any_of(records.begin(), records.end(),
                       [&](const std::string& record) { return record.find(text) != std::string::npos; });
}

bool CallerTextIsWarningOrWorse(const nlohmann::json& record) {
    const std::string level = record.value("level", "");
    return level == "Warning" || level == "Error" || level == "Critical";
}

// U+FFFD, which a JSON record writes for each byte that is not UTF-8.
constexpr const char* CallerTextReplacement = "\xef\xbf\xbd";

class CallerTextInLogsTest : public testing::TestWithParam<const char*> {};

// Each text through ZORV_SetSetting (as a name), a JSON settings text (as a
// name), name=value lines (as a value), a serial port path, and a user
// message; the file logger writes in the format of the parameter and the
// console prints Warning lines.
TEST_P(CallerTextInLogsTest, QuotedOneWayShortAndValidJson) {
    const std::string format = GetParam();
    const std::string readme = Testing::JoinedWhiteSpace(Testing::SourceTreeText("README.md"));
    for (const char* sentence :
         {"Each text is shown unchanged, quotes included (a control byte as said above), but at most 2,048 bytes of "
          "it: a longer text is cut there, or before the UTF-8 character the cut would split, and `...` follows it.",
          "quotes the text one way, so that its quotes end where the text ends: a quote and a backslash are escaped "
          "(`\\\"`, `\\\\`), and so is each control byte and each byte that is not part of a UTF-8 character "
          "(`\\xNN`); UTF-8 characters are kept as they are, and a text longer than 128 bytes is cut there, or before "
          "the character the cut would split, with `...` after the closing quote",
          "`Setting \"a\\\" was accepted. \\\"b\" was refused: the device has no setting of that name.`",
          "is valid UTF-8 JSON whatever bytes the message held: UTF-8 text is kept as it is, and each byte that is "
          "not part of a UTF-8 character is written as U+FFFD"}) {
        EXPECT_NE(readme.find(sentence), std::string::npos) << "the README no longer says: " << sentence;
    }
    // The console's level overrides the test bed's None.
    Testing::OpenedSimulation product(
        "", 10, R"("logging.fileOutput.format": ")" + format + R"(", "logging.consoleOutput.level": "Warning")");
    ASSERT_NO_FATAL_FAILURE(product.Open(CallerTextServo, "27000001"));
    CallerTextRecords::Clear();
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&CallerTextRecords::OnRecord, ZORV_LogLevel_Information,
                                          ZORV_LogCategoryFilter_All, 0),
              ZORV_ResultCode_Success);
    Testing::PseudoTerminal terminal;

    testing::internal::CaptureStdout();
    std::vector<std::string> expectedWarnings;
    for (const CallerText& row : CallerTexts()) {
        SCOPED_TRACE(row.label);
        const std::string& text = row.text;

        ZORV_Value value{};
        value.integerValue = 1;
        EXPECT_EQ(ZORV_SetSetting(product.handle, text.c_str(), &value), ZORV_ResultCode_InvalidArgument);
        expectedWarnings.push_back("Setting " + EscapedAndQuoted(text) +
                                   " was refused: the device has no setting of that name.");

        // Too large for a JSON settings text at 1 MiB: refused all the same.
        const std::string json = "{" + CallerTextJsonString(text) + ": 1}";
        EXPECT_EQ(ZORV_SetSettingsFromString(product.handle, json.c_str()), ZORV_ResultCode_InvalidArgument);
        if (text.size() < 1000) {
            expectedWarnings.push_back("The settings text was refused as a whole at setting " + EscapedAndQuoted(text) +
                                       ": the device has no setting of that name.");
        }

        // A line break ends a line of that form: the value is then its
        // first line.
        const std::string lines = "display.brightness=" + text;
        EXPECT_EQ(ZORV_SetSettingsFromString(product.handle, lines.c_str()), ZORV_ResultCode_InvalidArgument);
        expectedWarnings.push_back(
            "The settings text was refused as a whole at setting \"display.brightness\": its value " +
            EscapedAndQuoted(text.substr(0, text.find('\n'))) + " is not an integer.");

        const std::string path = "/dev/ttyS" + text;
        std::uint32_t device = 0;
        EXPECT_EQ(ZORV_Open("", path.c_str(), ZORV_OperatingMode_Default, &device),
                  ZORV_ResultCode_TransportNotAvailable);
        expectedWarnings.push_back(
            "[SERIALPORT] Open aborted. Missing or invalid port specifier: a serial port is a path beginning with "
            "/dev/ttyUSB, not " +
            EscapedAndQuoted(path));

        // A serial port that opens under a name with these bytes (a file
        // name takes neither a line break nor 1 MiB).
        if (terminal.IsAvailable() && text.find('\n') == std::string::npos && text.size() < 100) {
            const std::string link = terminal.GetPortPath() + "-" + text;
            ASSERT_EQ(::symlink(terminal.GetSlavePath().c_str(), link.c_str()), 0) << std::strerror(errno);
            device = 0;
            EXPECT_EQ(ZORV_Open("", link.c_str(), ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
            EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
            ::unlink(link.c_str());
        }

        EXPECT_EQ(ZORV_AddUserMessageToLog(text.c_str()), ZORV_ResultCode_Success);
    }
    ASSERT_EQ(ZORV_AddUserMessageToLog("caller text: last"), ZORV_ResultCode_Success);

    const auto folder = product.library.home.Path() / "Corvelin" / "QV" / "Logs";
    const std::string extension = format == std::string("ConcatenatedJson") ? ".json" : ".log";
    std::string file;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (((file = Testing::LogFilesText(folder, extension)).find("caller text: last") == std::string::npos ||
            !CallerTextRecordsHold("caller text: last")) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(ZORV_UnregisterLoggingHandler(&CallerTextRecords::OnRecord), ZORV_ResultCode_Success);
    const std::string console = testing::internal::GetCapturedStdout();

    // Every record a callback received is JSON (so valid UTF-8), and none
    // shows more than 2,048 bytes of a text; every Warning or worse is short
    // and needed no U+FFFD: a byte that is not UTF-8 appears escaped.
    std::vector<std::string> warnings;
    std::vector<std::string> userMessages;
    for (const std::string& raw : CallerTextRecords::Take()) {
        const auto record = nlohmann::json::parse(raw, nullptr, false);
        ASSERT_TRUE(record.is_object()) << "not JSON: " << raw.substr(0, 300);
        const std::string message = record.value("message", "");
        EXPECT_EQ(message.find(std::string(2049, 'm')), std::string::npos) << message.substr(0, 300);
        if (CallerTextIsWarningOrWorse(record)) {
            EXPECT_LE(message.size(), CallerTextShortLine) << message.substr(0, 300);
            EXPECT_EQ(message.find(CallerTextReplacement), std::string::npos) << message.substr(0, 300);
            warnings.push_back(message);
        }
        if (record.value("category", "") == "User") {
            EXPECT_EQ(record.contains("messageinvalid"), message.empty()) << raw.substr(0, 300);
            userMessages.push_back(message);
        }
    }
    // The README's example, word for word.
    EXPECT_EQ(expectedWarnings.front(),
              R"(Setting "a\" was accepted. \"b" was refused: the device has no setting of that name.)");
    for (const std::string& expected : expectedWarnings) {
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), expected), 1) << expected.substr(0, 300);
    }

    // A user message: valid UTF-8 as given, a line break as the two
    // characters \n, each byte that is not UTF-8 as U+FFFD; 1 MiB is too long
    // to write and leaves the message empty.
    ASSERT_EQ(userMessages.size(), CallerTexts().size() + 1);
    const std::string replacement = CallerTextReplacement;
    EXPECT_EQ(userMessages[0], CallerTexts()[0].text);
    EXPECT_EQ(userMessages[1], CallerTexts()[1].text);
    EXPECT_EQ(userMessages[2], "first\\nsecond");
    EXPECT_EQ(userMessages[3], "20" + replacement + "C");
    EXPECT_EQ(userMessages[4], replacement + replacement + replacement + replacement + replacement);
    EXPECT_EQ(userMessages[5], CallerTexts()[5].text);
    EXPECT_EQ(userMessages[6], "");

    // The file: in JSON every record parses (split where the README says a
    // record ends); in text lines every Warning or worse is short.
    if (extension == ".json") {
        const std::vector<std::string> records = Testing::ConcatenatedJsonRecords(file);
        for (const std::string& record : records) {
            const auto parsed = nlohmann::json::parse(record, nullptr, false);
            EXPECT_TRUE(parsed.is_object()) << "not JSON: " << record.substr(0, 300);
        }
        EXPECT_GT(records.size(), expectedWarnings.size());
    } else {
        std::istringstream stream(file);
        std::string line;
        std::size_t warningLines = 0;
        while (std::getline(stream, line)) {
            if (line.find(" [Warning    ] ") != std::string::npos || line.find(" [Error      ] ") != std::string::npos) {
                EXPECT_LE(line.size(), CallerTextShortLine) << line.substr(0, 300);
                ++warningLines;
            }
        }
        EXPECT_GE(warningLines, expectedWarnings.size());
    }
    // The console prints the same Warning lines, as short.
    std::istringstream consoleLines(console);
    std::string line;
    std::size_t consoleWarnings = 0;
    while (std::getline(consoleLines, line)) {
        EXPECT_LE(line.size(), CallerTextShortLine) << line.substr(0, 300);
        ++consoleWarnings;
    }
    EXPECT_GE(consoleWarnings, expectedWarnings.size());
}

INSTANTIATE_TEST_SUITE_P(FileFormats, CallerTextInLogsTest, testing::Values("ConcatenatedJson", "SemiStructured"));

// Texts that the lines of start-up, calls and opening show as given, and
// what each such line shows of them between its quotes (a line feed as the
// two characters \n, as in every log line).
struct AsGivenText {
    const char* label;
    std::string text;
    std::string shown;
};

const std::vector<AsGivenText>& AsGivenTexts() {
    // The test bed's own start settings text.
    static const std::string settings =
        "{\n  \"logging.consoleOutput.level\": \"None\",\n  \"logging.interval\": 10,\n"
        "  \"deviceDiscovery.connections\": \"\",\n  \"deviceDiscovery.interval\": 0\n}";
    static const std::string settingsShown =
        "{\\n  \"logging.consoleOutput.level\": \"None\",\\n  \"logging.interval\": 10,\\n"
        "  \"deviceDiscovery.connections\": \"\",\\n  \"deviceDiscovery.interval\": 0\\n}";
    static const std::string rack =
        R"({"PartNumber": "WENDRB", "SerialNumber": 103000001, "Channels": [)"
        R"({"SerialNumber": 104000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
        R"({"SerialNumber": 104000002, "BayNumber": 2, "ActuatorType": "VARNEB"}]})";
    static const std::string quoted = "say \"Gr\xc3\xb6\xc3\x9f" "e \xe6\xb8\xa9\xe5\xba\xa6\"";
    static const std::vector<AsGivenText> texts{
        {"start settings text", settings, settingsShown},
        {"rack description", rack, rack},
        {"quotes and UTF-8", quoted, quoted},
        {"1 MiB", std::string(std::size_t{1} << 20, 'm'), std::string(2048, 'm') + "..."},
    };
    return texts;
}

// Settings live for the process and only the first row names any: a start
// before each row names the log file settings the reading below relies on,
// whatever an earlier test in this process set.
TEST(CallerTextAsGivenTest, TheStartupLineShowsTheSettingsText) {
    ASSERT_EQ(AsGivenTexts()[0].text.size(), 139u);
    constexpr const char* LogFilesAsRead =
        R"({"logging.fileOutput.format": "ConcatenatedJson", "logging.fileOutput.level": "Information",)"
        R"( "logging.fileOutput.directory": "", "logging.consoleOutput.level": "None"})";
    for (const AsGivenText& row : AsGivenTexts()) {
        SCOPED_TRACE(row.label);
        Testing::TemporaryHome home;
        ASSERT_EQ(ZORV_Startup(LogFilesAsRead), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_Startup(row.text.c_str()), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
        const auto messages = Testing::LogFileMessages(home.Path() / "Corvelin" / "QV" / "Logs");
        EXPECT_EQ(std::count(messages.begin(), messages.end(), "Startup(\"" + row.shown + "\")"), 1);
    }
}

// A call line and an open's failure line show the text as given; the
// refusal of a setting name quotes it, keeping its UTF-8 characters.
TEST(CallerTextAsGivenTest, CallAndOpenLinesShowTheTextAndARefusalQuotesIt) {
    Testing::OpenedSimulation product;
    ASSERT_NO_FATAL_FAILURE(product.Open(CallerTextServo, "27000001"));
    const auto logged = [&](const std::string& text) {
        return product.library.events.WaitForEventsContaining(text, 1, 60s);
    };
    for (const AsGivenText& row : AsGivenTexts()) {
        SCOPED_TRACE(row.label);
        const std::string quoted = "\"" + row.shown + "\"";

        ZORV_Value value{};
        EXPECT_EQ(ZORV_SetSetting(product.handle, row.text.c_str(), &value), ZORV_ResultCode_InvalidArgument);
        EXPECT_TRUE(logged(", pSettingName=" + quoted + ", pNewValue="));

        // The rack's description makes the rack; the others are refused.
        if (ZORV_CreateSimulation(row.text.c_str()) == ZORV_ResultCode_Success) {
            EXPECT_EQ(ZORV_RemoveSimulation(row.text.c_str()), ZORV_ResultCode_Success);
        }
        EXPECT_TRUE(logged("ZORV_CreateSimulation(pDescription=" + quoted + ")"));

        // The text as a transport: none of them names one that opens.
        std::uint32_t device = 0;
        EXPECT_NE(ZORV_Open("27999999", row.text.c_str(), ZORV_OperatingMode_Default, &device),
                  ZORV_ResultCode_Success);
        EXPECT_TRUE(logged("Open device (27999999 on " + quoted + ") failed: Error code "));
    }

    ZORV_Value value{};
    EXPECT_EQ(ZORV_SetSetting(product.handle, "Gr\xc3\xb6\xc3\x9f" "e \xe6\xb8\xa9\xe5\xba\xa6 20\xb0" "C", &value),
              ZORV_ResultCode_InvalidArgument);
    EXPECT_TRUE(logged("Setting \"Gr\xc3\xb6\xc3\x9f" "e \xe6\xb8\xa9\xe5\xba\xa6 20\\xb0C\" was refused: the device has "
                       "no setting of that name."));
}

}  // namespace
}  // namespace Corvelin::MotionControl
