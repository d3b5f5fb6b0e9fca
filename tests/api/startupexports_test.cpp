#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/nativeapi.h"
#include "api/systemmanagerrootmodule.h"
#include "zorv_qv_native_exports.h"
#include "support/callbackrecorder.h"
#include "support/logfilemessages.h"
#include "support/testenvironment.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using DI::SystemManagerRootModule;
using Testing::CallbackRecorder;

// Every system setting, with a short logging interval, no console output and
// no discovery.
constexpr const char* FullSettings = R"({
  "logging.consoleOutput.format": "SemiStructured",
  "logging.consoleOutput.level": "None",
  "logging.fileOutput.daysToRetain": 30,
  "logging.fileOutput.directory": "",
  "logging.fileOutput.format": "ConcatenatedJson",
  "logging.fileOutput.level": "Information",
  "logging.fileOutput.maxFileSize": 500,
  "logging.fileOutput.maxFolderSize": 1024,
  "logging.interval": 10,
  "deviceDiscovery.connections": "",
  "deviceDiscovery.interval": 0
})";

// Whether `expected` appear in `events` in this order (other lines between
// them allowed).
bool InOrder(const std::vector<std::string>& events, const std::vector<std::string>& expected) {
    auto next = events.begin();
    for (const auto& line : expected) {
        next = std::find(next, events.end(), line);
        if (next == events.end()) {
            return false;
        }
        ++next;
    }
    return true;
}

// The library through its exports, with the real logging and notification
// workers writing log files under a temporary HOME. Log lines reach
// `events` (all categories) and `nativeApiLines` (category "Native API"
// only); both handlers are removed again, and every test ends shut down.
// ZORV_Startup(NULL) starts with the full settings text of the last start.
class StartupExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(g_nativeApi.IsCreated());
        // The settings service keeps the last start-up text for a start-up
        // without one: every test starts from the full text.
        SystemManagerRootModule::GetSettingsManager()->Initialize(FullSettings);
        auto logging = SystemManagerRootModule::GetLoggingManager();
        ASSERT_EQ(logging->RegisterLoggingHandler(&CallbackRecorder::OnLogLine, ZORV_LogLevel_Information,
                                                  ZORV_LogCategoryFilter_All, events.UserData()),
                  ResultCode::Success);
        ASSERT_EQ(logging->RegisterLoggingHandler(&CallbackRecorder::OnLogLine2, ZORV_LogLevel_Information,
                                                  ZORV_LogCategoryFilter_NativeApi, nativeApiLines.UserData()),
                  ResultCode::Success);
    }

    void TearDown() override {
        EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
        EXPECT_FALSE(g_nativeApi.IsCreated());
        auto logging = SystemManagerRootModule::GetLoggingManager();
        EXPECT_EQ(logging->UnregisterLoggingHandler(&CallbackRecorder::OnLogLine), ResultCode::Success);
        EXPECT_EQ(logging->UnregisterLoggingHandler(&CallbackRecorder::OnLogLine2), ResultCode::Success);
    }

    bool WaitFor(const std::string& line, std::size_t count = 1) {
        return events.WaitForEventsContaining(line, count, 60s);
    }

    Testing::TemporaryHome home;
    CallbackRecorder events;
    CallbackRecorder nativeApiLines;
};

TEST_F(StartupExportsTest, TheVersionRecordIsTheSameBeforeAndAfterStartUp) {
    const unsigned char head[] = {0x01, 0x00, 0x0C, 0x00, 0x01, 0x00, 0x0D, 0x71, 0x00, 0x00};
    for (const bool started : {false, true}) {
        if (started) {
            ASSERT_EQ(ZORV_Startup(FullSettings), ZORV_ResultCode_Success);
        }
        ZORV_ApiVersion version;
        std::memset(&version, 0xAA, sizeof(version));
        ASSERT_EQ(ZORV_GetApiVersion(&version), ZORV_ResultCode_Success);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&version);
        EXPECT_EQ(std::memcmp(bytes, head, sizeof(head)), 0);
        EXPECT_EQ(bytes[10], 0);  // an empty label
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 42), "1.12.1+28941");
    }
    EXPECT_EQ(ZORV_GetApiVersion(nullptr), ZORV_ResultCode_InvalidArgument);
    // Never logged: by the last line of the shutdown, no line names it.
    ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    ASSERT_TRUE(WaitFor("System shutdown complete"));
    for (const auto& line : events.Events()) {
        EXPECT_EQ(line.find("GetApiVersion"), std::string::npos) << line;
    }
}

TEST_F(StartupExportsTest, StartUpAndShutdownLogTheirLinesInOrder) {
    EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);  // not started: nothing to log with
    ASSERT_EQ(ZORV_Startup(nullptr), ZORV_ResultCode_Success);
    ASSERT_TRUE(WaitFor("Native API version: 1.12.1+28941"));
    EXPECT_TRUE(InOrder(events.Events(), {"Startup(nullptr)", "Notification process started", "System started",
                                          "Native API version: 1.12.1+28941"}))
        << ::testing::PrintToString(events.Events());
    // Each recorder hears the line on its own call: wait for this one too.
    ASSERT_TRUE(nativeApiLines.WaitForEventsContaining("Native API version: 1.12.1+28941", 1, 60s));
    EXPECT_EQ(nativeApiLines.Events(), std::vector<std::string>{"Native API version: 1.12.1+28941"});

    const std::size_t before = events.Events().size();
    EXPECT_EQ(ZORV_Startup(nullptr), ZORV_ResultCode_AlreadyStarted);
    ASSERT_TRUE(WaitFor("Startup request ignored: Already started"));
    const auto afterSecond = events.Events();
    EXPECT_EQ(std::vector<std::string>(afterSecond.begin() + static_cast<std::ptrdiff_t>(before), afterSecond.end()),
              std::vector<std::string>{"Startup request ignored: Already started"});
    EXPECT_TRUE(g_nativeApi.IsCreated());

    EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    ASSERT_TRUE(WaitFor("System shutdown complete"));
    EXPECT_TRUE(InOrder(events.Events(),
                        {"ZORV_Shutdown()", "Shutdown()", "Notification process stopped", "System shutdown complete"}));
    ASSERT_TRUE(nativeApiLines.WaitForEventsContaining("ZORV_Shutdown()", 1, 60s));
    EXPECT_EQ(nativeApiLines.Events(),
              (std::vector<std::string>{"Native API version: 1.12.1+28941", "ZORV_Shutdown()"}));

    const std::size_t afterShutdown = events.Events().size();
    EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_UpdateSystemSettings("logging.interval=100"), ZORV_ResultCode_StartRequired);
    EXPECT_EQ(events.Events().size(), afterShutdown);

    // The lines went to today's log file under the temporary HOME too.
    const auto folder = home.Path() / "Corvelin" / "QV" / "Logs";
    ASSERT_TRUE(std::filesystem::exists(folder));
    EXPECT_FALSE(std::filesystem::is_empty(folder));
}

TEST_F(StartupExportsTest, SettingsUpdatesReachTheRunningSystemOnly) {
    EXPECT_EQ(ZORV_UpdateSystemSettings(nullptr), ZORV_ResultCode_InvalidArgument);
    EXPECT_EQ(ZORV_UpdateSystemSettings("logging.interval=100"), ZORV_ResultCode_StartRequired);
    ASSERT_EQ(ZORV_Startup(FullSettings), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_UpdateSystemSettings("logging.interval=20"), ZORV_ResultCode_Success);
    std::string interval;
    EXPECT_TRUE(SystemManagerRootModule::GetSettingsManager()->GetSetting("logging.interval", interval));
    EXPECT_EQ(interval, "20");
    EXPECT_EQ(ZORV_UpdateSystemSettings("no.such.setting=1"), ZORV_ResultCode_InvalidArgument);
    EXPECT_EQ(ZORV_UpdateSystemSettings(nullptr), ZORV_ResultCode_InvalidArgument);
    EXPECT_EQ(ZORV_UpdateSystemSettings(FullSettings), ZORV_ResultCode_Success);
}

TEST_F(StartupExportsTest, ARestartMakesANewGraphOverTheSameSingletons) {
    const auto settings = SystemManagerRootModule::GetSettingsManager();
    const auto logging = SystemManagerRootModule::GetLoggingManager();
    for (int cycle = 0; cycle < 2; ++cycle) {
        ASSERT_EQ(ZORV_Startup(FullSettings), ZORV_ResultCode_Success);
        EXPECT_TRUE(g_nativeApi.IsCreated());
        EXPECT_NE(g_nativeApi.GetIStartup(), nullptr);
        EXPECT_NE(g_nativeApi.Get_iStringUtilites(), nullptr);
        EXPECT_NE(g_nativeApi.Get_iStringUtilites(), SystemManagerRootModule::GetStringUtilities().get());
        EXPECT_EQ(SystemManagerRootModule::GetSettingsManager(), settings);
        EXPECT_EQ(SystemManagerRootModule::GetLoggingManager(), logging);
        ASSERT_TRUE(WaitFor("System started", static_cast<std::size_t>(cycle) + 1));
        ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
        // Deleted: every cached interface is gone with the manager.
        EXPECT_FALSE(g_nativeApi.IsCreated());
        EXPECT_EQ(g_nativeApi.GetIStartup(), nullptr);
        EXPECT_EQ(g_nativeApi.GetIShutdown(), nullptr);
        EXPECT_EQ(g_nativeApi.GetIAddTextToLog(), nullptr);
        EXPECT_EQ(g_nativeApi.Get_iStringUtilites(), nullptr);
        ASSERT_TRUE(WaitFor("System shutdown complete", static_cast<std::size_t>(cycle) + 1));
    }
}

// Settings live for the process: a start whose text names no file format
// (or that has no text) keeps the format an earlier start named, and an
// update's value too, until a text names them again.
TEST_F(StartupExportsTest, ARestartKeepsWhatEarlierStartsAndUpdatesSet) {
    const auto folder = home.Path() / "Corvelin" / "QV" / "Logs";
    ASSERT_EQ(ZORV_Startup(R"({"logging.fileOutput.format": "SemiStructured", "logging.interval": 10})"),
              ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_UpdateSystemSettings("logging.fileOutput.maxFileSize=600"), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);

    const char* const laterStarts[] = {R"({"logging.interval": 10})", nullptr};
    for (const char* settings : laterStarts) {
        SCOPED_TRACE(settings == nullptr ? "NULL" : settings);
        std::filesystem::remove_all(folder);
        ASSERT_EQ(ZORV_Startup(settings), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_AddUserMessageToLog("written after a restart"), ZORV_ResultCode_Success);
        std::string maxFileSize;
        EXPECT_TRUE(SystemManagerRootModule::GetSettingsManager()->GetSetting("logging.fileOutput.maxFileSize",
                                                                             maxFileSize));
        EXPECT_EQ(maxFileSize, "600");
        ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
        EXPECT_NE(Testing::LogFilesText(folder, ".log").find("written after a restart"), std::string::npos);
        EXPECT_EQ(Testing::LogFilesText(folder, ".json"), "");
    }

    // A text that names them takes them back; later tests start from it.
    ASSERT_EQ(ZORV_Startup(FullSettings), ZORV_ResultCode_Success);
    std::string format;
    EXPECT_TRUE(SystemManagerRootModule::GetSettingsManager()->GetSetting("logging.fileOutput.format", format));
    EXPECT_EQ(format, "ConcatenatedJson");
}

// A logging callback registered through the header stays registered across
// a shutdown and hears the next start; a device-list callback does not.
TEST_F(StartupExportsTest, ALoggingCallbackOutlivesAShutdownAndADeviceListCallbackDoesNot) {
    constexpr const char* Servo = R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})";
    CallbackRecorder lines;
    CallbackRecorder firstList;
    CallbackRecorder secondList;
    ASSERT_EQ(ZORV_Startup(FullSettings), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_UnregisterLoggingHandler(&CallbackRecorder::OnLogLine), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&CallbackRecorder::OnLogLine, ZORV_LogLevel_Information,
                                          ZORV_LogCategoryFilter_All, lines.UserData()),
              ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange, firstList.UserData()),
              ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);

    ASSERT_EQ(ZORV_Startup(FullSettings), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_AddUserMessageToLog("heard after the restart"), ZORV_ResultCode_Success);
    EXPECT_TRUE(lines.WaitForEventsContaining("heard after the restart", 1, 60s));

    ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange2, secondList.UserData()),
              ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_CreateSimulation(Servo), ZORV_ResultCode_Success);
    // The worker calls every registered callback for a change before the
    // next one: once the second has it, the first would have had it too.
    ASSERT_TRUE(secondList.WaitForDeviceListChanges(1, 60s));
    EXPECT_TRUE(firstList.DeviceListChanges().empty());
    EXPECT_EQ(ZORV_RemoveSimulation(Servo), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange2),
              ZORV_ResultCode_Success);

    // Unregistered, it hears nothing more, this start or the next. Lines
    // reach the callbacks in order: once the shutdown's call line has
    // arrived, the message before it has been handed over too.
    ASSERT_EQ(ZORV_UnregisterLoggingHandler(&CallbackRecorder::OnLogLine), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Startup(FullSettings), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_AddUserMessageToLog("not heard"), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    ASSERT_TRUE(nativeApiLines.WaitForEventsContaining("ZORV_Shutdown()", 3, 60s));
    EXPECT_FALSE(lines.WaitForEventsContaining("not heard", 1, 0ms));
}

// A logging callback of the test's own, as an application's whose data goes
// with the library's shutdown: counts its calls.
std::atomic<int> g_callsAfterFreeing{0};
void CountsItsCalls(const char* /*text*/, unsigned /*length*/, unsigned /*userData*/) { ++g_callsAfterFreeing; }

// An application that frees what its logging callback uses after a shutdown
// removes the callback first: the removal works while not started (0, with
// no line logged), and the next start does not call it. A function that is
// not registered, or NULL, still needs a start there.
TEST_F(StartupExportsTest, ALoggingCallbackRemovedAfterAShutdownIsNotCalledByTheNextStart) {
    ASSERT_EQ(ZORV_Startup(FullSettings), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&CountsItsCalls, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_All, 0),
              ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_AddUserMessageToLog("heard before the shutdown"), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    ASSERT_TRUE(WaitFor("System shutdown complete"));
    EXPECT_GT(g_callsAfterFreeing.load(), 0);

    EXPECT_EQ(ZORV_UnregisterLoggingHandler(&CountsItsCalls), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_UnregisterLoggingHandler(&CountsItsCalls), ZORV_ResultCode_StartRequired);
    EXPECT_EQ(ZORV_UnregisterLoggingHandler(nullptr), ZORV_ResultCode_StartRequired);
    g_callsAfterFreeing = 0;

    ASSERT_EQ(ZORV_Startup(FullSettings), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_AddUserMessageToLog("not heard"), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    // Lines reach the callbacks in order: once the second shutdown's last
    // line has reached the recorder, every line before it has been handed out.
    ASSERT_TRUE(WaitFor("System shutdown complete", 2));
    EXPECT_EQ(g_callsAfterFreeing.load(), 0);
    for (const auto& line : events.Events()) {
        EXPECT_EQ(line.find("UnregisterLoggingHandler("), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl
