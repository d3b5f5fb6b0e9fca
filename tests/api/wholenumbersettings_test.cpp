// Values that a whole-number system setting does not take, given through
// the C interface as an application gives them, in both forms of the
// settings text: ZORV_Startup passes over each one, the setting keeping its
// value, with one Warning that names the setting and quotes the value;
// ZORV_UpdateSystemSettings refuses it with InvalidArgument, keeps the
// setting's value and still applies the text's other settings; and no value
// is read as 0, so the log folder's older files all stay.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/nativeapi.h"
#include "api/systemmanagerrootmodule.h"
#include "settings/settingnames.h"
#include "utilities/jsonwriter.h"
#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/testenvironment.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using DI::SystemManagerRootModule;
using Testing::CallbackRecorder;

struct WholeNumberSetting {
    const char* name;
    const char* defaultText;
    // A value in range other than the default, set by an update.
    const char* updated;
};

constexpr WholeNumberSetting WholeNumberSettingsUnderTest[] = {
    {"deviceDiscovery.interval", "2500", "2400"},
    {"logging.fileOutput.maxFileSize", "500", "400"},
    {"logging.fileOutput.daysToRetain", "30", "20"},
    {"logging.fileOutput.maxFolderSize", "1024", "1000"},
    {"logging.interval", "2000", "1900"},
};

// A value no whole-number setting takes: as a JSON member's value, as the
// Warning shows that value, and as a line's value (null where a line cannot
// carry it: a line's value is trimmed, so " 2" is 2 there).
struct BadValue {
    const char* json;
    const char* shown;
    const char* line;
};

constexpr BadValue BadValues[] = {
    {R"("")", "", ""},
    {"-1", "-1", "-1"},
    {"-5", "-5", "-5"},
    {"-0", "-0", "-0"},
    {"1.5", "1.5", "1.5"},
    {"0.5", "0.5", "0.5"},
    {R"("abc")", "abc", "abc"},
    {R"(" 2")", " 2", nullptr},
    {"null", "null", "null"},
    {"[]", "[]", "[]"},
    {"{}", "{}", "{}"},
    {"true", "true", "true"},
    {"2147483648", "2147483648", "2147483648"},
    {"12345678901234567890", "12345678901234567890", "12345678901234567890"},
    {R"("09")", "09", "09"},  // a leading 0 reads as octal, which stops at the 9
};

// Older files of the library's own names, which a value read as 0 would
// remove (a folder bound of 0 MiB, or 0 days to retain).
const char* const OlderLogFiles[] = {"2020-01-01.json", "2020-01-02_1.json", "2020-01-02.json", "2020-01-03.log"};

std::string SettingsManagerText(const std::string& name) {
    std::string text;
    EXPECT_TRUE(SystemManagerRootModule::GetSettingsManager()->GetSetting(name, text)) << name;
    return text;
}

class WholeNumberSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(g_nativeApi.IsCreated());
        // Settings live for the process: every one this test sets is put
        // back as it found it.
        for (const auto& setting : Settings::KnownSettings) {
            before.SetString(setting.first, SettingsManagerText(std::string(setting.first)));
        }
        RestoreDefaults();
        ASSERT_EQ(SystemManagerRootModule::GetLoggingManager()->RegisterLoggingHandler(
                      &CallbackRecorder::OnLogLine, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_All,
                      events.UserData()),
                  ResultCode::Success);
        fs::create_directories(folder);
        for (const char* name : OlderLogFiles) {
            std::ofstream(folder / name, std::ios::binary) << "{\n  \"message\": \"older\"\n}\n";
        }
    }

    void TearDown() override {
        if (g_nativeApi.IsCreated()) {
            EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
        }
        EXPECT_EQ(SystemManagerRootModule::GetLoggingManager()->UnregisterLoggingHandler(&CallbackRecorder::OnLogLine),
                  ResultCode::Success);
        EXPECT_EQ(SystemManagerRootModule::GetSettingsManager()->UpdateSystemSettings(
                      before.ToText(Utilities::JsonWriter::Ending::Brace)),
                  ResultCode::Success);
        // No start after this one applies these texts again.
        SystemManagerRootModule::GetSettingsManager()->Initialize("");
    }

    // Each start here begins from the defaults, which a start then keeps.
    static void RestoreDefaults() {
        std::string text = "logging.consoleOutput.format=SemiStructured";
        for (const auto& setting : WholeNumberSettingsUnderTest) {
            text += std::string("\n") + setting.name + "=" + setting.defaultText;
        }
        ASSERT_EQ(SystemManagerRootModule::GetSettingsManager()->UpdateSystemSettings(text), ResultCode::Success);
    }

    // The settings text giving every whole-number setting `value` (the JSON
    // form when `json`), after what every start here needs: no console
    // output, the log files in the default folder at Information, no
    // discovery connections.
    static std::string SettingsText(bool json, const std::string& value) {
        std::string text = json ? R"({"logging.consoleOutput.level": "None", "logging.fileOutput.directory": "", )"
                                  R"("logging.fileOutput.level": "Information", "deviceDiscovery.connections": "")"
                                : "logging.consoleOutput.level=None\nlogging.fileOutput.directory=\n"
                                  "logging.fileOutput.level=Information\ndeviceDiscovery.connections=";
        for (const auto& setting : WholeNumberSettingsUnderTest) {
            text += json ? std::string(", \"") + setting.name + "\": " + value
                         : std::string("\n") + setting.name + "=" + value;
        }
        return text + (json ? "}" : "");
    }

    // The Warning sentences of the log lines heard so far.
    std::vector<std::string> PassedOver() const {
        std::vector<std::string> lines;
        for (const auto& line : events.Events()) {
            if (line.find(" was passed over: ") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    Utilities::JsonWriter before;
    Testing::TemporaryHome home;
    const fs::path folder = home.Path() / "Corvelin" / "QV" / "Logs";
    CallbackRecorder events;
};

TEST_F(WholeNumberSettingsTest, AValueOutOfRangeIsPassedOverAtStartAndRefusedByAnUpdate) {
    for (const bool json : {true, false}) {
        for (const BadValue& bad : BadValues) {
            if (!json && bad.line == nullptr) {
                continue;
            }
            const std::string value = json ? bad.json : bad.line;
            const std::string text = SettingsText(json, value);
            SCOPED_TRACE(text);
            RestoreDefaults();

            ASSERT_EQ(ZORV_Startup(text.c_str()), ZORV_ResultCode_Success);
            for (const auto& setting : WholeNumberSettingsUnderTest) {
                EXPECT_EQ(SettingsManagerText(setting.name), setting.defaultText) << setting.name;
            }

            // An update keeps each value in force, not the default, and
            // applies the text's other settings, as with an unknown name.
            std::string updated;
            for (const auto& setting : WholeNumberSettingsUnderTest) {
                updated += std::string(setting.name) + "=" + setting.updated + "\n";
            }
            ASSERT_EQ(ZORV_UpdateSystemSettings(updated.c_str()), ZORV_ResultCode_Success);
            const std::string refused =
                json ? text.substr(0, text.size() - 1) + R"(, "logging.consoleOutput.format": "ConcatenatedJson"})"
                     : text + "\nlogging.consoleOutput.format=ConcatenatedJson";
            EXPECT_EQ(ZORV_UpdateSystemSettings(refused.c_str()), ZORV_ResultCode_InvalidArgument);
            for (const auto& setting : WholeNumberSettingsUnderTest) {
                EXPECT_EQ(SettingsManagerText(setting.name), setting.updated) << setting.name;
            }
            EXPECT_EQ(SettingsManagerText("logging.consoleOutput.format"), "ConcatenatedJson");

            ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
            ASSERT_TRUE(events.WaitForEventsContaining("System shutdown complete", 1, 60s));

            // One Warning a setting, from the start alone.
            std::vector<std::string> expected;
            for (const auto& setting : WholeNumberSettingsUnderTest) {
                expected.push_back(std::string("Setting \"") + setting.name + "\" was passed over: its value \"" +
                                   bad.shown + "\" is not a whole number from 0 to 2147483647, so it keeps " +
                                   setting.defaultText);
            }
            EXPECT_EQ(PassedOver(), expected);
            events.Clear();

            for (const char* name : OlderLogFiles) {
                EXPECT_TRUE(fs::exists(folder / name)) << name;
            }
        }
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl
