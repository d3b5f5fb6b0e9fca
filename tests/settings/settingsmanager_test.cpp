/*
 * Checks how SettingsManager holds named settings as text, takes changes to them and converts them
 * for its readers. A text is read either as a JSON object or as name=value lines.
 * UpdateSystemSettings applies it at once, while Initialize only keeps it until Start.
 * InvalidArgument does not mean that nothing changed: settings the text could apply stay applied.
 * Refused values found by Start are reported through TakeStartWarnings instead.
 */
#include "settings/settingsmanager.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "settings/semistructuredconstants.h"
#include "settings/settingnames.h"

namespace Corvelin::MotionControl::Settings {
namespace {

// GoogleTest builds a new fixture for each test, so every test begins with the defaults and no
// change carries over.
class SettingsManagerTest : public ::testing::Test {
protected:
    // Reads a setting that must exist. It uses EXPECT_TRUE because the ASSERT macros cannot be
    // used in a function that returns a value; on failure the caller's comparison then shows
    // "<unread>".
    std::string Text(const std::string& name) const {
        std::string value = "<unread>";
        EXPECT_TRUE(settings_.GetSetting(name, value)) << name;
        return value;
    }

    SettingsManager settings_;
};

TEST_F(SettingsManagerTest, HoldsTheDefaultsFromConstruction) {
    const std::vector<std::pair<std::string, std::string>> defaults{
        {"deviceDiscovery.interval", "2500"},
        {"deviceDiscovery.connections", ""},
        {"logging.consoleOutput.format", "SemiStructured"},
        {"logging.consoleOutput.level", "Warning"},
        {"logging.fileOutput.directory", ""},
        {"logging.fileOutput.format", "ConcatenatedJson"},
        {"logging.fileOutput.level", "Information"},
        {"logging.fileOutput.maxFileSize", "500"},
        {"logging.fileOutput.daysToRetain", "30"},
        {"logging.fileOutput.maxFolderSize", "1024"},
        {"logging.interval", "2000"},
    };
    for (const auto& [name, text] : defaults) {
        EXPECT_EQ(Text(name), text) << name;
    }

    // The same stored text can be read into several integer types; the type of the argument picks
    // the overload.
    std::uint32_t discoveryInterval = 0;
    std::uint64_t maxFileSize = 0;
    int loggingInterval = 0;
    EXPECT_TRUE(settings_.GetSetting("deviceDiscovery.interval", discoveryInterval));
    EXPECT_TRUE(settings_.GetSetting("logging.fileOutput.maxFileSize", maxFileSize));
    EXPECT_TRUE(settings_.GetSetting("logging.interval", loggingInterval));
    EXPECT_EQ(discoveryInterval, 2500u);
    EXPECT_EQ(maxFileSize, 500u);
    EXPECT_EQ(loggingInterval, 2000);
}

TEST_F(SettingsManagerTest, UnknownNameIsNotReadAndLeavesTheValue) {
    // Both start values differ from what an emptied or zeroed result would be, so a failed read
    // that wrote to its argument would show.
    std::string text = "kept";
    int number = 7;
    EXPECT_FALSE(settings_.GetSetting("logging.unknown", text));
    EXPECT_FALSE(settings_.GetSetting("logging.unknown", number));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(number, 7);
}

TEST_F(SettingsManagerTest, JsonObjectSetsValuesAndNamesMatchRegardlessOfCase) {
    // Only the name is matched without regard to case. The value keeps its capitals, as "/Var/Log"
    // shows.
    EXPECT_EQ(settings_.UpdateSystemSettings(
                  R"({"logging.interval": 500, "LOGGING.consoleOutput.LEVEL": "Information", )"
                  R"("logging.fileOutput.directory": "/Var/Log"})"),
              ResultCode::Success);
    int interval = 0;
    EXPECT_TRUE(settings_.GetSetting("logging.interval", interval));
    EXPECT_EQ(interval, 500);
    EXPECT_EQ(Text("LOGGING.INTERVAL"), "500");
    EXPECT_EQ(Text("logging.consoleOutput.level"), "Information");
    EXPECT_EQ(Text("logging.fileOutput.directory"), "/Var/Log");
}

// A text setting takes what a JSON member carries as text; the whole-number
// settings are judged apart (below).
TEST_F(SettingsManagerTest, JsonMemberTypesDecideWhatIsStored) {
    struct Case {
        std::string json;
        std::string stored;
    };
    // Whole numbers are stored when they fit a signed 32-bit integer, so 2147483647 is taken and
    // 2147483648 is not. 1e2 equals 100 but is written as a floating-point number and is left out
    // like 2.5. Booleans become "1" and "0".
    const std::vector<Case> cases{
        {"true", "1"},
        {"false", "0"},
        {"-5", "-5"},
        {"2147483647", "2147483647"},
        {"-2147483648", "-2147483648"},
        {R"("abc")", "abc"},
        {R"("")", ""},
        // Not stored: the earlier value stays.
        {"2.5", "<kept>"},
        {"1e2", "<kept>"},
        {"2147483648", "<kept>"},
        {"-2147483649", "<kept>"},
        {"null", "<kept>"},
        {"[1]", "<kept>"},
        {R"({"a": 1})", "<kept>"},
    };
    for (const auto& c : cases) {
        // Puts the marker back before each case; otherwise a value left by the case before could
        // pass for a stored or a kept one.
        ASSERT_EQ(settings_.UpdateSystemSettings("logging.fileOutput.directory=<kept>"), ResultCode::Success);
        // The result is Success even for the types that are not stored: the name is known, and the
        // member is passed over without an error.
        EXPECT_EQ(settings_.UpdateSystemSettings(R"({"logging.fileOutput.directory": )" + c.json + "}"),
                  ResultCode::Success)
            << c.json;
        EXPECT_EQ(Text("logging.fileOutput.directory"), c.stored) << c.json;
    }
}

TEST_F(SettingsManagerTest, UnknownJsonMemberGivesInvalidArgumentButKnownOnesApply) {
    // The unknown member comes first, so the two values after it show that reading goes on past
    // it.
    EXPECT_EQ(settings_.UpdateSystemSettings(
                  R"({"logging.colour": "red", "logging.interval": 500, "deviceDiscovery.interval": 100})"),
              ResultCode::InvalidArgument);
    EXPECT_EQ(Text("logging.interval"), "500");
    EXPECT_EQ(Text("deviceDiscovery.interval"), "100");
}

TEST_F(SettingsManagerTest, JsonThatIsNotAnObjectSetsNothing) {
    // The quoted "logging.interval=5" is a JSON string, not a line: its content is not taken out
    // and applied, so the interval stays at 2000.
    for (const std::string text : {"[]", R"(["logging.interval", 5])", "5", R"("logging.interval=5")", "true"}) {
        EXPECT_EQ(settings_.UpdateSystemSettings(text), ResultCode::InvalidArgument) << text;
    }
    EXPECT_EQ(Text("logging.interval"), "2000");
}

TEST_F(SettingsManagerTest, EmptyTextsSucceedAndChangeNothing) {
    // Lines that are empty once trimmed are skipped rather than treated as malformed, which is why
    // blanks, tabs and carriage returns still give Success.
    for (const std::string text : {"", "{}", "\n\n", "  \r\n \t\n"}) {
        EXPECT_EQ(settings_.UpdateSystemSettings(text), ResultCode::Success) << "'" << text << "'";
    }
    EXPECT_EQ(Text("logging.interval"), "2000");
}

TEST_F(SettingsManagerTest, TextAfterTheJsonObjectIsIgnored) {
    // The text after the closing brace would set the interval to 9 if it were read as a line; the
    // 500 shows that it was not.
    EXPECT_EQ(settings_.UpdateSystemSettings(R"({"logging.interval": 500} logging.interval=9)"), ResultCode::Success);
    EXPECT_EQ(Text("logging.interval"), "500");
}

TEST_F(SettingsManagerTest, JsonTooLargeForThePoolIsReadAsLines) {
    // The parser's memory is limited, and a document that does not fit is read as lines instead.
    // This one is a single line without "=", so it is malformed and gives InvalidArgument, and the
    // setting keeps its default.
    const std::string big = R"({"deviceDiscovery.connections": ")" + std::string(11000, 'x') + R"("})";
    EXPECT_EQ(settings_.UpdateSystemSettings(big), ResultCode::InvalidArgument);
    EXPECT_EQ(Text("deviceDiscovery.connections"), "");

    // A document that fits is taken whole.
    const std::string fits = R"({"deviceDiscovery.connections": ")" + std::string(9000, 'x') + R"("})";
    EXPECT_EQ(settings_.UpdateSystemSettings(fits), ResultCode::Success);
    EXPECT_EQ(Text("deviceDiscovery.connections").size(), 9000u);
}

TEST_F(SettingsManagerTest, LinesAreTrimmedAndKeepTheirValuesCase) {
    // A line is split at its first "=", so the connections value may hold more of them:
    // "type=serialport,port=/dev/ttyUSB0" is stored whole. Trimming also removes the carriage
    // return of a Windows line end, and the last line needs no newline.
    EXPECT_EQ(settings_.UpdateSystemSettings("logging.interval=3000\n  Logging.FileOutput.Level  =  Error  \r\n"
                                             "logging.consoleOutput.level=warning\n"
                                             "deviceDiscovery.connections=type=serialport,port=/dev/ttyUSB0"),
              ResultCode::Success);
    EXPECT_EQ(Text("logging.interval"), "3000");
    EXPECT_EQ(Text("logging.fileOutput.level"), "Error");
    EXPECT_EQ(Text("logging.consoleOutput.level"), "warning");
    EXPECT_EQ(Text("deviceDiscovery.connections"), "type=serialport,port=/dev/ttyUSB0");
}

TEST_F(SettingsManagerTest, EmptyValueIsStored) {
    // A non-empty value has to be there first. The default of this setting is already empty, so
    // without this step an ignored line would look the same as a stored empty value.
    ASSERT_EQ(settings_.UpdateSystemSettings("logging.fileOutput.directory=/tmp/logs"), ResultCode::Success);
    EXPECT_EQ(settings_.UpdateSystemSettings("logging.fileOutput.directory="), ResultCode::Success);
    EXPECT_EQ(Text("logging.fileOutput.directory"), "");
}

TEST_F(SettingsManagerTest, MalformedLineStopsProcessingThere) {
    // A line is malformed when it has no "=" or when nothing but blanks stands before it. An empty
    // value after the "=" is allowed, an empty name is not.
    for (const std::string malformed : {"logging.interval", "=5", " =5", "not json"}) {
        // A new manager for each case, since the shared one would still hold 3000 from the case
        // before.
        SettingsManager settings;
        EXPECT_EQ(settings.UpdateSystemSettings("logging.interval=3000\n" + malformed +
                                                "\nlogging.fileOutput.level=Error"),
                  ResultCode::InvalidArgument)
            << malformed;
        std::string interval;
        std::string level;
        settings.GetSetting("logging.interval", interval);
        settings.GetSetting("logging.fileOutput.level", level);
        EXPECT_EQ(interval, "3000") << malformed;
        // "Information" is the default, so the line after the malformed one was not applied, while
        // the 3000 set before it stays.
        EXPECT_EQ(level, "Information") << malformed;
    }
}

TEST_F(SettingsManagerTest, UnknownLineNameGivesInvalidArgumentAndGoesOn) {
    // Unlike a malformed line, a well-formed line with an unknown name does not end the reading;
    // it only changes the result.
    EXPECT_EQ(settings_.UpdateSystemSettings("logging.colour=red\nlogging.interval=3000"),
              ResultCode::InvalidArgument);
    EXPECT_EQ(Text("logging.interval"), "3000");
}

// The directory setting accepts any text, which lets each of these reach the number readers. All
// three readers refuse the same texts whatever their width: a minus sign fails even for int, and
// 2147483648 fails even for the 64-bit reader, so the common range ends at 2147483647. A leading
// blank and a hexadecimal prefix are refused too.
TEST_F(SettingsManagerTest, TextThatReadersCannotConvertIsStoredButNotRead) {
    // JSON strings, so that blanks survive; a text setting stores them all.
    for (const std::string text : {"abc", "-5", " 5", "0x10", "2147483648"}) {
        ASSERT_EQ(settings_.UpdateSystemSettings(R"({"logging.fileOutput.directory": ")" + text + R"("})"),
                  ResultCode::Success);
        EXPECT_EQ(Text("logging.fileOutput.directory"), text);
        int number = 42;
        std::uint32_t unsignedNumber = 42;
        std::uint64_t wideNumber = 42;
        EXPECT_FALSE(settings_.GetSetting("logging.fileOutput.directory", number)) << text;
        EXPECT_FALSE(settings_.GetSetting("logging.fileOutput.directory", unsignedNumber)) << text;
        EXPECT_FALSE(settings_.GetSetting("logging.fileOutput.directory", wideNumber)) << text;
        EXPECT_EQ(number, 42);
        EXPECT_EQ(unsignedNumber, 42u);
        EXPECT_EQ(wideNumber, 42u);
    }
}

// The forms a whole number may take, at the ends of the range; each is read
// back as the number it wrote. Names match regardless of case here too.
TEST_F(SettingsManagerTest, WholeNumberSettingsTakeEveryWellFormedNumberInTheirRange) {
    struct Case {
        std::string text;
        std::uint32_t read;
    };
    const std::vector<Case> cases{
        {R"({"logging.interval": 0})", 0},
        {R"({"LOGGING.INTERVAL": 2147483647})", 2147483647},
        {R"({"logging.interval": "5"})", 5},  // digits in a JSON string
        {"logging.interval=0", 0},
        {"logging.interval=  7  ", 7},  // a line's value is trimmed
        {"logging.interval=2147483647", 2147483647},
        {"logging.interval=010", 8},  // a leading 0 reads as octal
        {"logging.interval=00", 0},
    };
    for (const auto& c : cases) {
        // 1234 is the expected result of no case, so an update that is ignored cannot pass on a
        // value left by the one before.
        ASSERT_EQ(settings_.UpdateSystemSettings("logging.interval=1234"), ResultCode::Success);
        EXPECT_EQ(settings_.UpdateSystemSettings(c.text), ResultCode::Success) << c.text;
        // 99 is expected nowhere in the table either, so a reader that does not write its argument
        // is caught.
        std::uint32_t read = 99;
        EXPECT_TRUE(settings_.GetSetting("logging.interval", read)) << c.text;
        EXPECT_EQ(read, c.read) << c.text;
    }
}

// A refused value is left out as an unknown name is: the text's other
// settings still apply, and a line after it too. Start passes over it and
// keeps a Warning that names the setting, quotes the value by the one rule
// (escaped, cut at 128 bytes) and says what the setting keeps.
TEST_F(SettingsManagerTest, AWholeNumberSettingRefusesAValueOutOfItsRangeAndKeepsItsOwn) {
    // The good line stands between two refused ones. The empty value fails because a whole-number
    // setting needs digits, although a text setting would store it.
    EXPECT_EQ(settings_.UpdateSystemSettings("logging.fileOutput.maxFolderSize=\nlogging.interval=300\n"
                                             "logging.fileOutput.daysToRetain=09"),
              ResultCode::InvalidArgument);
    EXPECT_EQ(Text("logging.fileOutput.maxFolderSize"), "1024");
    EXPECT_EQ(Text("logging.fileOutput.daysToRetain"), "30");  // "09" is no octal number: never read as 0
    EXPECT_EQ(Text("logging.interval"), "300");
    EXPECT_TRUE(settings_.TakeStartWarnings().empty());  // an update keeps none

    // JSON turns this value into four characters: a, a quotation mark, b and the control character
    // 1. The warning must escape the last again as \x01 and the quotation mark as \".
    settings_.Initialize(R"({"logging.fileOutput.maxFileSize": "a\"b\u0001", "logging.fileOutput.level": "Error", )"
                         R"("deviceDiscovery.interval": ")" +
                         std::string(200, '9') + R"("})");
    settings_.Start();
    EXPECT_EQ(Text("logging.fileOutput.level"), "Error");
    EXPECT_EQ(Text("logging.fileOutput.maxFileSize"), "500");
    EXPECT_EQ(Text("deviceDiscovery.interval"), "2500");
    // Warnings come in the order of the settings in the text. Of the 200 nines 128 are shown, and
    // the "..." stands after the closing quotation mark, so it cannot be taken for part of the
    // value. Each ends with the value still in force, here the default.
    EXPECT_THAT(settings_.TakeStartWarnings(),
                ::testing::ElementsAre(R"(Setting "logging.fileOutput.maxFileSize" was passed over: its value )"
                                       R"("a\"b\x01" is not a whole number from 0 to 2147483647, so it keeps 500)",
                                       R"(Setting "deviceDiscovery.interval" was passed over: its value ")" +
                                           std::string(128, '9') +
                                           R"("... is not a whole number from 0 to 2147483647, so it keeps 2500)"));
    EXPECT_TRUE(settings_.TakeStartWarnings().empty());  // taken once
}

TEST_F(SettingsManagerTest, NumbersReadByTheCommonRule) {
    ASSERT_EQ(settings_.UpdateSystemSettings("logging.fileOutput.maxFileSize=2147483647\nlogging.interval=010"),
              ResultCode::Success);
    std::uint64_t maxFileSize = 0;
    int interval = 0;
    EXPECT_TRUE(settings_.GetSetting("logging.fileOutput.maxFileSize", maxFileSize));
    EXPECT_TRUE(settings_.GetSetting("logging.interval", interval));
    // The upper end of the range reaches the 64-bit reader unchanged.
    EXPECT_EQ(maxFileSize, 2147483647u);
    EXPECT_EQ(interval, 8);  // a leading 0 reads as octal
}

TEST_F(SettingsManagerTest, StartAppliesTheInitialTextAndUpdatesBuildOnIt) {
    settings_.Initialize(R"({"logging.interval": 100, "deviceDiscovery.interval": 200})");
    EXPECT_EQ(Text("logging.interval"), "2000");  // nothing parsed before Start
    settings_.Start();
    EXPECT_EQ(Text("logging.interval"), "100");

    // An update changes only the settings it names. It works on the current values, including
    // those from the start text, and not on the defaults.
    EXPECT_EQ(settings_.UpdateSystemSettings("logging.interval=300"), ResultCode::Success);
    EXPECT_EQ(Text("logging.interval"), "300");
    EXPECT_EQ(Text("deviceDiscovery.interval"), "200");  // not reset to its default

    settings_.Stop();
    // Stop does not clear or reset anything; values can still be read after it.
    EXPECT_EQ(Text("logging.interval"), "300");
}

TEST_F(SettingsManagerTest, StartWithAMalformedTextKeepsWhatItCouldApply) {
    // The start text follows the same rule as an update: the line before "broken" is applied and
    // the one after it is not.
    settings_.Initialize("logging.interval=100\nbroken\nlogging.fileOutput.level=Error");
    settings_.Start();
    EXPECT_EQ(Text("logging.interval"), "100");
    EXPECT_EQ(Text("logging.fileOutput.level"), "Information");
}

TEST_F(SettingsManagerTest, GetEnvVarReadsTheEnvironment) {
    // The last argument makes setenv replace a value that is already there. The environment
    // belongs to the whole process, so the variable is removed again below.
    setenv("ZORV_SETTINGS_TEST_VARIABLE", "/some/Where", 1);
    std::string value;
    settings_.GetEnvVar("ZORV_SETTINGS_TEST_VARIABLE", value, "default");
    EXPECT_EQ(value, "/some/Where");

    unsetenv("ZORV_SETTINGS_TEST_VARIABLE");
    // The value still holds "/some/Where" from the first call, so the comparison below shows that
    // the default is written over it when the variable is not set.
    settings_.GetEnvVar("ZORV_SETTINGS_TEST_VARIABLE", value, "");
    EXPECT_EQ(value, "");
}

TEST(SemiStructuredConstantsTest, AreTheNameValueSeparators) {
    // The std::string makes this compare characters; two C strings given to EXPECT_EQ would be
    // compared as pointers.
    EXPECT_EQ(std::string(SemiStructuredConstants::AssignmentOperator), "=");
    EXPECT_EQ(std::string(SemiStructuredConstants::NewLine), "\n");
    EXPECT_EQ(std::string(SemiStructuredConstants::SettingsSeparator), "\n");
}

}  // namespace
}  // namespace Corvelin::MotionControl::Settings
