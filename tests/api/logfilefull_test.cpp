// A log file that runs out of room, through the C interface: one stretch of
// loss is one Error, however many shorter lines still fit meanwhile, and
// the lines lost add up exactly. The room is the process's file-size limit
// (RLIMIT_FSIZE), set in a child process.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/callbackrecorder.h"
#include "support/logfilemessages.h"
#include "support/startedlibrary.h"
#include "support/testchild.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char FullChildMark[] = "ZORV_LOG_FULL_CHILD";
constexpr char FullChildFolder[] = "ZORV_LOG_FULL_FOLDER";

// Whether the file at `path` holds `text`, waited for.
bool WaitForFileContaining(const fs::path& path, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file(path, std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(file), {}).find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::yield();
    }
    return false;
}

// The child: lets the day file grow by 2,000 bytes more only, then logs a
// long message (lost), a short one (fits), a long one (lost) and a short
// one, each once the one before is handled; then gives room back and logs a
// long one. Run by itself it does nothing.
TEST(LogFileFullChild, LosesLongLinesWhileShortOnesFit) {
    const char* folderText = std::getenv(FullChildFolder);
    if (std::getenv(FullChildMark) == nullptr || folderText == nullptr) {
        GTEST_SKIP() << "the child of the full log file test; does nothing by itself";
    }
    std::signal(SIGXFSZ, SIG_IGN);
    const fs::path folder = folderText;
    const fs::path day = folder / (Testing::TodaysLogFileDate() + ".json");
    // Declared before the library: outlives its callbacks.
    Testing::CallbackRecorder errors;
    Testing::StartedLibrary library("", 0, "\"logging.fileOutput.directory\": \"" + folder.string() + "\"");
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&Testing::CallbackRecorder::OnLogLine2, ZORV_LogLevel_Error,
                                          ZORV_LogCategoryFilter_All, errors.UserData()),
              ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_AddUserMessageToLog("before"), ZORV_ResultCode_Success);
    ASSERT_TRUE(WaitForFileContaining(day, "before"));

    const rlimit room{static_cast<rlim_t>(fs::file_size(day) + 2000), RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &room), 0);
    // Its line and the call's line (which shows its text) each need more
    // than the room.
    const auto longMessage = [](const char* name) { return std::string(name) + " " + std::string(3000, 'x'); };
    ASSERT_EQ(ZORV_AddUserMessageToLog(longMessage("long1").c_str()), ZORV_ResultCode_Success);
    ASSERT_TRUE(errors.WaitForEventsContaining("Unable to write ", 1, 60s));
    ASSERT_EQ(ZORV_AddUserMessageToLog("short1"), ZORV_ResultCode_Success);
    ASSERT_TRUE(WaitForFileContaining(day, "short1"));
    ASSERT_EQ(ZORV_AddUserMessageToLog(longMessage("long2").c_str()), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_AddUserMessageToLog("short2"), ZORV_ResultCode_Success);
    ASSERT_TRUE(WaitForFileContaining(day, "short2"));

    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
    ASSERT_EQ(ZORV_AddUserMessageToLog(longMessage("long3").c_str()), ZORV_ResultCode_Success);
    ASSERT_TRUE(WaitForFileContaining(day, "long3"));
    library.ShutDown();
    EXPECT_EQ(ZORV_UnregisterLoggingHandler(&Testing::CallbackRecorder::OnLogLine2), ZORV_ResultCode_Success);

    // One Error for the stretch; it and the Warnings after it count the
    // four lines lost (two messages and their calls' lines), no more.
    EXPECT_EQ(errors.Events().size(), 1u);
    std::uint64_t lost = 0;
    for (const std::string& event : library.events.Events()) {
        lost += Testing::LostLineCount(event);
    }
    EXPECT_EQ(lost, 4u);
    std::vector<std::string> users;
    for (const std::string& message : Testing::LogFileMessages(folder)) {
        if (message == "before" || message.rfind("short", 0) == 0 || message.rfind("long", 0) == 0) {
            users.push_back(message.substr(0, 6));
        }
    }
    EXPECT_EQ(users, (std::vector<std::string>{"before", "short1", "short2", "long3 "}));
}

// A shorter line that still fits does not end the stretch (it used to, and
// each long line after it gave another Error); room given back does.
TEST(LogFileFullTest, OneErrorForOneStretchOfLossAndTheCountsAddUp) {
    Testing::TemporaryHome home;
    const fs::path folder = home.Path() / "Logs";
    fs::create_directories(folder);
    EXPECT_EQ(Testing::RunTestChild("LogFileFullChild.LosesLongLinesWhileShortOnesFit", FullChildMark, 120s,
                                    {std::string(FullChildFolder) + "=" + folder.string()}),
              0);
}

}  // namespace
}  // namespace Corvelin::MotionControl
