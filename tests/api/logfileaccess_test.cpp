// Log folders shared between users, through the C interface: a day file
// this application's user may not write (left by a run as another user
// that day), a folder it may not write at all or only its day file of,
// and another user's files of log file names, which the folder bound and
// retention leave alone.
//
// Files of another user are made as root (chown); an application of an
// ordinary user is a child process of this program that drops to another
// uid. Without root the tests are skipped.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/systemmanagerrootmodule.h"
#include "support/callbackrecorder.h"
#include "support/logfilemessages.h"
#include "support/startedlibrary.h"
#include "support/testchild.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {

namespace fs = std::filesystem;

// The user the child becomes (nobody's usual uid; it need not exist).
constexpr uid_t OtherUser = 65534;
constexpr gid_t OtherGroup = 65534;

// The child's mark, its log folder and what it may write there: the
// folder (else nothing), or the day file alone (then its files are to be
// archived at 1 KiB).
constexpr char AccessChildMark[] = "ZORV_LOG_ACCESS_CHILD";
constexpr char AccessChildFolder[] = "ZORV_LOG_ACCESS_FOLDER";
constexpr char AccessChildWritable[] = "ZORV_LOG_ACCESS_WRITABLE";
enum class Writable { Folder, Nothing, DayFileOnly };
constexpr int AccessMessages = 2000;

std::string AccessMessage(int number) { return "access " + std::to_string(number); }

// The count a fell-behind Warning begins with ("Log outputs fell behind: 12
// lines ..."): lines the callback itself did not get.
std::uint64_t LeftOutCount(const std::string& message) {
    static const std::string head = "Log outputs fell behind: ";
    return message.rfind(head, 0) == 0 ? std::stoull(message.substr(head.size())) : 0;
}

// The child: becomes OtherUser, logs its messages into the folder named in
// its environment and checks what its callbacks got. Run by itself it does
// nothing.
TEST(LogFileAccessChild, LogsAsAnotherUser) {
    const char* folderText = std::getenv(AccessChildFolder);
    if (std::getenv(AccessChildMark) == nullptr || folderText == nullptr) {
        GTEST_SKIP() << "the child of the log folder access tests; does nothing by itself";
    }
    const fs::path folder = folderText;
    const char* writableText = std::getenv(AccessChildWritable);
    ASSERT_NE(writableText, nullptr);
    const auto writable = static_cast<Writable>(std::atoi(writableText));
    // The process's own HOME, made as root, is to be removable at its end.
    if (const char* home = std::getenv("HOME")) {
        ASSERT_EQ(::chown(home, OtherUser, OtherGroup), 0);
    }
    ASSERT_EQ(::setgroups(0, nullptr), 0);
    ASSERT_EQ(::setresgid(OtherGroup, OtherGroup, OtherGroup), 0);
    ASSERT_EQ(::setresuid(OtherUser, OtherUser, OtherUser), 0);

    // Registered before the start, as the started library's own handler.
    Testing::CallbackRecorder errors;
    const auto logging = DI::SystemManagerRootModule::GetLoggingManager();
    ASSERT_EQ(logging->RegisterLoggingHandler(&Testing::CallbackRecorder::OnLogLine2, ZORV_LogLevel_Error,
                                              ZORV_LogCategoryFilter_All, errors.UserData()),
              ResultCode::Success);
    Testing::StartedLibrary library("", 10,
                                    std::string(writable == Writable::DayFileOnly
                                                    ? "\"logging.fileOutput.maxFileSize\": 1, "
                                                    : "") +
                                        "\"logging.fileOutput.directory\": \"" + folder.string() + "\"");
    for (int number = 0; number < AccessMessages; ++number) {
        ASSERT_EQ(ZORV_AddUserMessageToLog(AccessMessage(number).c_str()), ZORV_ResultCode_Success);
    }
    library.ShutDown();
    EXPECT_EQ(logging->UnregisterLoggingHandler(&Testing::CallbackRecorder::OnLogLine2), ResultCode::Success);

    const fs::path dayFile = folder / (Testing::TodaysLogFileDate() + ".json");
    const std::vector<std::string> events = library.events.Events();
    const auto containing = [&events](const std::string& text) {
        return std::count_if(events.begin(), events.end(),
                             [&](const std::string& event) { return event.find(text) != std::string::npos; });
    };
    if (writable == Writable::DayFileOnly) {
        // The day file cannot be archived: one notice says the lines go on
        // in it past its size; nothing is lost.
        EXPECT_EQ(containing("The log file \"" + dayFile.string() +
                             "\" cannot be archived (Permission denied); log lines go on in it past "
                             "logging.fileOutput.maxFileSize"),
                  1);
        EXPECT_EQ(containing("cannot be archived"), 1);
        EXPECT_TRUE(errors.Events().empty()) << errors.Events().front();
        return;
    }
    if (writable == Writable::Folder) {
        // One notice says where the lines went instead; nothing is lost.
        EXPECT_EQ(containing("The log file name \"" + dayFile.string() + "\" cannot be opened (Permission denied)"),
                  1);
        EXPECT_EQ(containing("log lines go to \"" + (folder / (Testing::TodaysLogFileDate() + "_1.json")).string() + "\""), 1);
        EXPECT_TRUE(errors.Events().empty()) << errors.Events().front();
        return;
    }
    // One Error names the day file and the reason; it and the Warnings
    // after it count every line the files did not get: the user's
    // messages and the library's lines about them, and no more than the
    // callback got.
    ASSERT_EQ(errors.Events().size(), 1u);
    const std::string error = errors.Events().front();
    EXPECT_EQ(error.rfind("Unable to write ", 0), 0u) << error;
    EXPECT_NE(error.find("\"" + dayFile.string() + "\" (Permission denied)"), std::string::npos) << error;
    std::uint64_t lost = 0;
    std::uint64_t leftOutOfCallback = 0;
    for (const std::string& event : events) {
        lost += Testing::LostLineCount(event);
        leftOutOfCallback += LeftOutCount(event);
    }
    EXPECT_GE(lost, std::uint64_t{AccessMessages});
    // On a loaded machine the callback may fall behind too: what it did not
    // get is counted in its own Warnings.
    EXPECT_LE(lost, events.size() + leftOutOfCallback);
}

// Root's day file in a folder both users may write (the child's own), or a
// folder the child may not write at all; or the child's day file in root's
// folder.
class LogFileAccessTest : public ::testing::TestWithParam<Writable> {};

// 0 of 2,000 messages reached a file, with no word anywhere: now they go
// on in the next free name, or the callback hears of them. A day file the
// user may write in a folder it may not grew past its size with no word:
// now one notice says so.
TEST_P(LogFileAccessTest, ADayFileTheUserMayNotWriteLosesNoLineWithoutAWord) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make another user's files";
    }
    const Writable writable = GetParam();
    Testing::TemporaryHome home;
    const fs::path folder = home.Path() / "Logs";
    fs::create_directories(folder);
    // The temporary HOME is root's alone; the child passes through it.
    fs::permissions(home.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    if (writable == Writable::Folder) {
        ASSERT_EQ(::chown(folder.c_str(), OtherUser, OtherGroup), 0);
    }
    const fs::path dayFile = folder / (Testing::TodaysLogFileDate() + ".json");
    const std::string rootsRecord = "{\n  \"message\": \"root's line\"\n}\n";
    std::ofstream(dayFile) << rootsRecord;
    fs::permissions(dayFile, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::others_read);
    if (writable == Writable::DayFileOnly) {
        ASSERT_EQ(::chown(dayFile.c_str(), OtherUser, OtherGroup), 0);
    }

    EXPECT_EQ(Testing::RunTestChild("LogFileAccessChild.LogsAsAnotherUser", AccessChildMark, std::chrono::seconds(120),
                                    {std::string(AccessChildFolder) + "=" + folder.string(),
                                     std::string(AccessChildWritable) + "=" +
                                         std::to_string(static_cast<int>(writable))}),
              0);

    std::ifstream day(dayFile, std::ios::binary);
    const std::string dayText(std::istreambuf_iterator<char>(day), {});
    if (writable == Writable::DayFileOnly) {
        EXPECT_EQ(dayText.rfind(rootsRecord, 0), 0u);
    } else {
        EXPECT_EQ(dayText, rootsRecord);
    }
    std::vector<int> found(AccessMessages, 0);
    for (const std::string& message : Testing::LogFileMessages(folder)) {
        if (message.rfind("access ", 0) == 0) {
            ++found[static_cast<std::size_t>(std::stoi(message.substr(7)))];
        }
    }
    if (writable != Writable::Nothing) {
        EXPECT_EQ(std::count(found.begin(), found.end(), 1), AccessMessages) << "each message once, in the files";
    }
    if (writable == Writable::Folder) {
        struct stat status {};
        ASSERT_EQ(::stat((folder / (Testing::TodaysLogFileDate() + "_1.json")).c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, OtherUser);
    } else {
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, LogFileAccessTest,
                         ::testing::Values(Writable::Folder, Writable::Nothing, Writable::DayFileOnly),
                         [](const auto& folder) {
                             return folder.param == Writable::Folder    ? std::string("Shared")
                                    : folder.param == Writable::Nothing ? std::string("NotWritable")
                                                                        : std::string("DayFileOnly");
                         });

// Another user's file with a log file's name, in the folder both write:
// the folder bound leaves it, while the application's own older file goes.
// (Retention removes the same way, at most once an hour per process.)
TEST(ForeignLogFileTest, AnotherUsersFileSurvivesTheFolderBound) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make another user's files";
    }
    Testing::TemporaryHome home;
    const fs::path folder = home.Path() / "Logs";
    fs::create_directories(folder);
    const fs::path foreign = folder / "2020-01-01.json";
    const fs::path own = folder / "2020-01-02.json";
    const std::string record = "{\n  \"message\": \"old\"\n}\n";
    std::ofstream(foreign) << record;
    std::ofstream(own) << record;
    ASSERT_EQ(::chown(foreign.c_str(), OtherUser, OtherGroup), 0);
    {
        Testing::StartedLibrary library("", 10,
                                        "\"logging.fileOutput.maxFolderSize\": 0, "
                                        "\"logging.fileOutput.directory\": \"" +
                                            folder.string() + "\"");
        ASSERT_EQ(ZORV_AddUserMessageToLog("today's line"), ZORV_ResultCode_Success);
    }
    EXPECT_FALSE(fs::exists(own));
    ASSERT_TRUE(fs::exists(foreign));
    std::ifstream kept(foreign, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), record);
}

}  // namespace
}  // namespace Corvelin::MotionControl
