// The log writer seen from outside, through the started library in child
// processes: what stands under today's log file name when it is not a
// regular file, a process killed while it logs, and processes that share
// one log folder.
//
// The children are this test program run again (fork and exec, so nothing
// runs between the two that a threaded parent forbids) with only
// LogWriterChild.Run selected and the child's task in the environment. Run
// by itself, that test does nothing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "api/systemmanagerrootmodule.h"
#include "logging/filelogger.h"
#include "support/callbackrecorder.h"
#include "support/logfilemessages.h"
#include "support/sanitizedbuild.h"
#include "support/testenvironment.h"
#include "utilities/jsonreader.h"
#include "zorv_qv_native.h"

extern char** environ;

namespace Corvelin::MotionControl::Logging {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The child's task, its HOME and its log file format.
constexpr char LogWriterChildTask[] = "ZORV_LOG_WRITER_CHILD";
constexpr char LogWriterChildHome[] = "ZORV_LOG_WRITER_HOME";
constexpr char LogWriterChildFormat[] = "ZORV_LOG_WRITER_FORMAT";

std::string LogWriterChildEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string LogWriterReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::uint64_t LogWriterFileSize(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : size;
}

// How long a child may go without a sign of progress (output, or growth of
// what it writes) before it counts as stuck: a sanitized child takes some
// seconds to start, and up to a minute on a machine loaded to several times
// its cores.
constexpr std::chrono::seconds LogWriterChildPatience{240};

// A child run of this program; killed and reaped when dropped.
class LogWriterChildProcess {
public:
    LogWriterChildProcess(const std::string& task, const fs::path& home, const std::string& format = "") {
        int pipeEnds[2] = {-1, -1};
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe: " << std::strerror(errno);
            return;
        }
        output_ = pipeEnds[0];
        std::vector<std::string> environment;
        // Without the parent's test-runner settings: a shard of a sharded
        // run would hold no test, and the child is to run its one test.
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "GTEST_", 6) != 0) {
                environment.emplace_back(*entry);
            }
        }
        environment.push_back(std::string(LogWriterChildTask) + "=" + task);
        environment.push_back(std::string(LogWriterChildHome) + "=" + home.string());
        environment.push_back(std::string(LogWriterChildFormat) + "=" + format);
        std::vector<char*> envp;
        for (auto& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe";
        std::string filter = "--gtest_filter=LogWriterChild.Run";
        char* argv[] = {program.data(), filter.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        const int result = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        if (result != 0) {
            ADD_FAILURE() << "cannot start the child: " << std::strerror(result);
            pid_ = -1;
        }
    }

    ~LogWriterChildProcess() {
        Kill();
        if (output_ >= 0) {
            ::close(output_);
        }
    }

    LogWriterChildProcess(const LogWriterChildProcess&) = delete;
    LogWriterChildProcess& operator=(const LogWriterChildProcess&) = delete;

    // Reads the child's output until `text` shows or the child closes it,
    // for at most `limit`.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (text_.find(text) == std::string::npos) {
            if (!ReadSome(deadline)) {
                return text_.find(text) != std::string::npos;
            }
        }
        return true;
    }

    // The exit status once the child has ended, else -1 (and the child is
    // killed) once it has gone `stall` without progress: no output, and no
    // rise of `progress` when one is given (what the child has written, say).
    int WaitForExit(std::chrono::milliseconds stall, const std::function<std::uint64_t()>& progress = nullptr) {
        std::uint64_t seen = progress ? progress() : 0;
        auto deadline = Clock::now() + stall;
        const auto progressed = [&] {
            const std::uint64_t now = progress ? progress() : 0;
            const bool rose = now > seen;
            seen = std::max(seen, now);
            return rose;
        };
        while (output_ >= 0 && Clock::now() < deadline) {
            const std::size_t before = text_.size();
            ReadSome(std::min(deadline, Clock::now() + std::chrono::seconds(1)));
            if (text_.size() > before || progressed()) {
                deadline = Clock::now() + stall;
            }
        }
        while (pid_ > 0) {
            int status = 0;
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (progressed()) {
                deadline = Clock::now() + stall;
            }
            if (Clock::now() >= deadline) {
                Kill();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }

    void Kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

    const std::string& Output() const { return text_; }

private:
    // False once the output is closed or the deadline has passed.
    bool ReadSome(Clock::time_point deadline) {
        if (output_ < 0) {
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd wanted{output_, POLLIN, 0};
        const int ready = poll(&wanted, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            return true;
        }
        if (ready <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t length = ::read(output_, buffer, sizeof buffer);
        if (length <= 0) {
            ::close(output_);
            output_ = -1;
            return false;
        }
        text_.append(buffer, static_cast<std::size_t>(length));
        return true;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::string text_;
};

std::size_t LogWriterCount(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// The sharing children's task prefix (the child's number follows), how many
// messages each logs, and the text of one. With files of 10 KiB the children
// archive over a hundred files between them, meeting each other's archives
// over and over, with a fifth of the lines files of 50 KiB would take.
constexpr char LogWriterSharingTask[] = "share-";
constexpr int LogWriterSharedMessages = 1000;

std::string LogWriterSharedMessage(const std::string& child, int number) {
    return "shared " + child + " " + std::to_string(number);
}

// The children that share a folder at its bound: the task prefix (the
// child's number follows), the bound (MiB) and file size (KiB) they log
// at, and how many messages each logs, some five times what the folder
// keeps between them.
constexpr char LogWriterBoundedTask[] = "bounded-";
constexpr std::uint64_t LogWriterBoundMib = 1;
constexpr std::uint64_t LogWriterBoundFileKib = 16;
constexpr int LogWriterBoundedMessages = 2000;

std::string LogWriterBoundedMessage(const std::string& child, int number) {
    return "bounded " + child + " " + std::to_string(number) + " " + std::string(200, 'x');
}

// The children that poll a simulated servo over a folder of many archives:
// the task prefix (the child's number follows), the archives the folder
// holds when they start, the archive size (KiB) they log at, and how long
// they poll. Polling as fast as it can, a child fills its logging queue
// within a second, so the shutdown has the queue's whole bound of lines to
// write, some five hundred archives' worth. The archives are many, so that
// work that grows with them shows beyond any load: a logger that lists the
// folder for each archive it makes takes 20-40 s to shut down here on a
// quiet machine (2-4 s with 3,000 archives), one whose work does not grow
// with them well under a second.
constexpr char LogWriterPollingTask[] = "polling-";
constexpr int LogWriterPollingArchives = 20000;
constexpr std::uint64_t LogWriterPollingFileKib = 16;
constexpr std::chrono::seconds LogWriterPollingTime{3};

// ---- The children ----

// Starts the library as an application does, with a callback registered
// before the start so that no line is missed, and says how long the start
// took. Then writes one user line and shuts down. The callbacks' messages
// are printed after the shutdown, one "callback: " line each.
void RunStartingChild() {
    Testing::CallbackRecorder events;
    const auto logging = DI::SystemManagerRootModule::GetLoggingManager();
    ASSERT_EQ(logging->RegisterLoggingHandler(&Testing::CallbackRecorder::OnLogLine, ZORV_LogLevel_Warning,
                                              ZORV_LogCategoryFilter_All, events.UserData()),
              ResultCode::Success);
    const auto started = Clock::now();
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "Warning", "logging.interval": 10,
                               "deviceDiscovery.connections": "", "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    std::cout << "startup-ms: " << took.count() << std::endl;
    EXPECT_EQ(ZORV_AddUserMessageToLog("the child's line"), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    EXPECT_EQ(logging->UnregisterLoggingHandler(&Testing::CallbackRecorder::OnLogLine), ResultCode::Success);
    for (const auto& event : events.Events()) {
        std::cout << "callback: " << event << std::endl;
    }
}

std::string LogWriterChildSettings() {
    return R"({"logging.consoleOutput.level": "None", "logging.interval": 1,
               "logging.fileOutput.format": ")" +
           LogWriterChildEnv(LogWriterChildFormat) + R"(", "logging.fileOutput.maxFileSize": 1048576,
               "deviceDiscovery.connections": "", "deviceDiscovery.interval": 0})";
}

// Logs long user lines as fast as it can, until it is killed.
[[noreturn]] void RunLoggingChild() {
    if (ZORV_Startup(LogWriterChildSettings().c_str()) != ZORV_ResultCode_Success) {
        std::_Exit(3);
    }
    std::cout << "logging" << std::endl;
    const std::string padding(3000, 'x');
    for (std::uint64_t number = 0;; ++number) {
        ZORV_AddUserMessageToLog(("record " + std::to_string(number) + " " + padding).c_str());
    }
}

// Starts, logs a few lines and shuts down.
void RunFinishingChild() {
    ASSERT_EQ(ZORV_Startup(LogWriterChildSettings().c_str()), ZORV_ResultCode_Success);
    for (int number = 0; number < 10; ++number) {
        EXPECT_EQ(ZORV_AddUserMessageToLog(("last run " + std::to_string(number)).c_str()), ZORV_ResultCode_Success);
    }
    EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
}

// One of the processes that share a log folder: says "ready", waits for
// the go file beside the folder, logs its numbered messages at once (no
// logging interval, small files) and shuts down.
void RunSharingChild(const std::string& child) {
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "None", "logging.interval": 0,
                               "logging.fileOutput.maxFileSize": 10,
                               "deviceDiscovery.connections": "", "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    std::cout << "ready" << std::endl;
    const fs::path go = fs::path(LogWriterChildEnv(LogWriterChildHome)) / "go";
    // The parent waits for each child's "ready" in turn.
    const auto deadline = Clock::now() + 8 * LogWriterChildPatience;
    while (!fs::exists(go) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int number = 0; number < LogWriterSharedMessages; ++number) {
        EXPECT_EQ(ZORV_AddUserMessageToLog(LogWriterSharedMessage(child, number).c_str()), ZORV_ResultCode_Success);
    }
    EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
}

// One of the processes that share a folder at its bound: as a sharing
// child, with the folder bound and small files, and a "progress" line every
// hundred messages for the parent to see it going.
void RunBoundedChild(const std::string& child) {
    ASSERT_EQ(ZORV_Startup((R"({"logging.consoleOutput.level": "None", "logging.interval": 0,
                               "logging.fileOutput.maxFileSize": )" +
                            std::to_string(LogWriterBoundFileKib) + R"(, "logging.fileOutput.maxFolderSize": )" +
                            std::to_string(LogWriterBoundMib) + R"(,
                               "deviceDiscovery.connections": "", "deviceDiscovery.interval": 0})")
                               .c_str()),
              ZORV_ResultCode_Success);
    std::cout << "ready" << std::endl;
    const fs::path go = fs::path(LogWriterChildEnv(LogWriterChildHome)) / "go";
    const auto deadline = Clock::now() + 8 * LogWriterChildPatience;
    while (!fs::exists(go) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int number = 0; number < LogWriterBoundedMessages; ++number) {
        EXPECT_EQ(ZORV_AddUserMessageToLog(LogWriterBoundedMessage(child, number).c_str()), ZORV_ResultCode_Success);
        if (number % 100 == 0) {
            std::cout << "progress " << number << std::endl;
        }
    }
    EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
}

// One of the processes that poll a simulated servo into a shared folder:
// starts at the default logging interval with small files, opens its own
// simulated servo, says "ready", waits for the go file, polls its position
// for a few seconds and shuts down, then says how long the shutdown took.
void RunPollingChild() {
    Testing::CallbackRecorder changes;
    ASSERT_EQ(ZORV_Startup((R"({"logging.consoleOutput.level": "None", "logging.fileOutput.maxFileSize": )" +
                            std::to_string(LogWriterPollingFileKib) + R"(,
                               "deviceDiscovery.connections": "", "deviceDiscovery.interval": 0})")
                               .c_str()),
              ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&Testing::CallbackRecorder::OnDeviceListChange, changes.UserData()),
              ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_CreateSimulation(R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})"),
              ZORV_ResultCode_Success);
    ASSERT_TRUE(changes.WaitForDeviceListChanges(1, std::chrono::seconds(60)));
    std::uint32_t handle = 0;
    ASSERT_EQ(ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &handle), ZORV_ResultCode_Success);
    std::cout << "ready" << std::endl;
    const fs::path go = fs::path(LogWriterChildEnv(LogWriterChildHome)) / "go";
    const auto deadline = Clock::now() + 8 * LogWriterChildPatience;
    while (!fs::exists(go) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto end = Clock::now() + LogWriterPollingTime;
    std::int32_t position = 0;
    while (Clock::now() < end) {
        ZORV_GetPositionCounter(handle, &position, 0);
    }
    const auto started = Clock::now();
    EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    std::cout << "shutdown-ms: " << took.count() << std::endl;
}

TEST(LogWriterChild, Run) {
    const std::string task = LogWriterChildEnv(LogWriterChildTask);
    if (task.empty()) {
        GTEST_SKIP() << "the child of the log writer's process tests; does nothing by itself";
    }
    // The test main gave this process a HOME of its own: the parent's is
    // the one wanted. The own one goes at once, as a killed child cannot
    // remove it later.
    const std::string ownHome = LogWriterChildEnv("HOME");
    if (ownHome.find("zorv-home-") != std::string::npos) {
        std::error_code ignored;
        fs::remove_all(ownHome, ignored);
    }
    setenv("HOME", LogWriterChildEnv(LogWriterChildHome).c_str(), 1);
    if (task == "start") {
        RunStartingChild();
    } else if (task == "log") {
        RunLoggingChild();
    } else if (task == "finish") {
        RunFinishingChild();
    } else if (task.rfind(LogWriterBoundedTask, 0) == 0) {
        RunBoundedChild(task.substr(std::strlen(LogWriterBoundedTask)));
    } else if (task.rfind(LogWriterPollingTask, 0) == 0) {
        RunPollingChild();
    } else if (task.rfind(LogWriterSharingTask, 0) == 0) {
        RunSharingChild(task.substr(std::strlen(LogWriterSharingTask)));
    } else {
        FAIL() << "unknown task " << task;
    }
}

// ---- Today's name taken by something that is not a regular file ----

struct TakenNameCase {
    const char* name;
    // Puts the entry at `path`; `outside` is a file the entry may point at.
    void (*make)(const fs::path& path, const fs::path& outside);
};

class LogWriterTakenNameTest : public ::testing::TestWithParam<TakenNameCase> {};

// Start-up returns at once, nothing is written to or through the entry, the
// lines go to the first free archive name of the day instead, and one
// Warning naming the entry reaches the console and the callbacks.
TEST_P(LogWriterTakenNameTest, StartUpPassesTheEntryOverWithOneWarning) {
    Testing::TemporaryHome home;
    const fs::path folder = home.Path() / "Corvelin" / "QV" / "Logs";
    fs::create_directories(folder);
    const std::string today = Testing::TodaysLogFileDate();
    const fs::path dayFile = folder / (today + ".json");
    const fs::path outside = home.Path() / "elsewhere.txt";
    std::ofstream(outside) << "not a log\n";
    // Taken already, so the day's lines go to the next number.
    std::ofstream(folder / (today + "_1.json")) << "";
    GetParam().make(dayFile, outside);
    const auto kindBefore = fs::symlink_status(dayFile).type();

    LogWriterChildProcess child("start", home.Path());
    const int status = child.WaitForExit(LogWriterChildPatience);
    const std::string& output = child.Output();
    ASSERT_EQ(status, 0) << "start-up blocked or the child failed:\n" << output;

    std::smatch took;
    ASSERT_TRUE(std::regex_search(output, took, std::regex(R"(startup-ms: (\d+))"))) << output;
    EXPECT_LT(std::stoi(took[1]), 1000);

    EXPECT_EQ(fs::symlink_status(dayFile).type(), kindBefore);
    EXPECT_EQ(LogWriterReadFile(outside), "not a log\n");
    EXPECT_EQ(LogWriterFileSize(folder / (today + "_1.json")), 0u);
    const std::string written = LogWriterReadFile(folder / (today + "_2.json"));
    EXPECT_NE(written.find("the child's line"), std::string::npos);

    const std::string warning = "The log file name \"" + dayFile.string() + "\" is taken by something that is not";
    EXPECT_EQ(LogWriterCount(output, "callback: " + warning), 1u) << output;
    EXPECT_EQ(LogWriterCount(output, "[Warning    ] [Internal     ] " + warning), 1u) << output;
    EXPECT_NE(output.find("log lines go to \"" + (folder / (today + "_2.json")).string() + "\""), std::string::npos)
        << output;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LogWriterTakenNameTest,
    ::testing::Values(TakenNameCase{"Fifo", [](const fs::path& path,
                                               const fs::path&) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
                      TakenNameCase{"LinkToAFile",
                                    [](const fs::path& path, const fs::path& outside) {
                                        fs::create_symlink(outside, path);
                                    }},
                      TakenNameCase{"DanglingLink",
                                    [](const fs::path& path, const fs::path& outside) {
                                        fs::create_symlink(outside.string() + ".missing", path);
                                    }},
                      TakenNameCase{"Folder", [](const fs::path& path, const fs::path&) { fs::create_directory(path); }}),
    [](const auto& entry) { return std::string(entry.param.name); });

// ---- A process killed while it logs ----

struct KilledLoggerCase {
    const char* name;
    const char* format;
    const char* extension;
};

class LogWriterKilledTest : public ::testing::TestWithParam<KilledLoggerCase> {};

// One record as a reader finds it: a text line, or the lines of a JSON
// record from its "{" line to its "}" line; where it starts and where its
// last line ends (after the line feed). An empty line between records is
// none: a process sharing the file leaves one where another's record, still
// being written, looked cut short to it.
struct LogWriterRecord {
    std::size_t begin;
    std::size_t end;
    std::string text;
};

std::vector<LogWriterRecord> LogWriterRecords(const std::string& file, bool json) {
    std::vector<LogWriterRecord> records;
    bool open = false;
    for (std::size_t begin = 0; begin < file.size();) {
        const auto lineFeed = file.find('\n', begin);
        const std::size_t end = lineFeed == std::string::npos ? file.size() : lineFeed + 1;
        const std::string line = file.substr(begin, end - begin);
        if (line == "\n" && !open) {
            // Between records.
        } else if (!json) {
            records.push_back({begin, end, line});
        } else if (line == "{\n" || !open) {
            // A record starts; one still open was cut short.
            records.push_back({begin, end, line});
            open = line == "{\n";
        } else {
            records.back().end = end;
            records.back().text += line;
            open = line != "}\n";
        }
        begin = end;
    }
    return records;
}

// A user line of the logging children is whole.
bool LogWriterUserMessageWhole(const std::string& message) {
    static const std::regex whole(R"(record \d+ x{3000}|last run \d|shared \d \d+)");
    return std::regex_match(message, whole);
}

// The timestamp, level, category and message of a JSON record; nothing
// when the record is not one whole JSON object holding the four texts.
std::optional<std::array<std::string, 4>> LogWriterJsonFields(const std::string& record) {
    if (record.rfind("{\n", 0) != 0 || record.size() < 4 || record.substr(record.size() - 2) != "}\n") {
        return std::nullopt;
    }
    Utilities::JsonValue root;
    if (Utilities::JsonReader().Parse(record, root) != Utilities::JsonReadStatus::Ok) {
        return std::nullopt;
    }
    std::array<std::string, 4> texts;
    std::size_t index = 0;
    for (const char* member : {"timestamp", "level", "category", "message"}) {
        const Utilities::JsonValue* value = root.Find(member);
        if (value == nullptr || !value->AsText()) {
            return std::nullopt;
        }
        texts[index++] = std::string(*value->AsText());
    }
    return texts;
}

bool LogWriterRecordParses(const std::string& record, bool json) {
    if (!json) {
        // One line head only: a cut line with the next record glued to it
        // would match the form as a whole.
        static const std::regex head(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[[A-Za-z ]{11}\] \[([A-Za-z ]{13})\] )");
        std::smatch match;
        if (!std::regex_search(record, match, head, std::regex_constants::match_continuous) ||
            record.back() != '\n') {
            return false;
        }
        std::string message = match.suffix().str();
        message.pop_back();
        if (std::regex_search(message, head)) {
            return false;
        }
        return match[1] != "User         " || LogWriterUserMessageWhole(message);
    }
    const auto fields = LogWriterJsonFields(record);
    return fields && ((*fields)[2] != "User" || LogWriterUserMessageWhole((*fields)[3]));
}

// Kills a logging child at random moments, each time starting the next one
// on the same file, then lets a last child run to its end. A kill during a
// write leaves a record cut short at a page boundary; as how often a kill
// lands there depends on the machine, a kill that left whole records near
// the end has its last record cut as the kernel would have cut it, so that
// every run meets cuts. Every record that is not the cut one of a kill
// parses, and each cut record ends where the next start-up began, alone on
// its line. Each child costs the start of this whole program (seconds under
// the sanitizers, far more on a loaded machine): four kills give two at
// random and the cuts wanted.
TEST_P(LogWriterKilledTest, EveryRecordAfterTheNextStartUpParses) {
    constexpr int Kills = 4;
    constexpr int CutsWanted = 2;
    Testing::TemporaryHome home;
    const fs::path file = home.Path() / "Corvelin" / "QV" / "Logs" / (Testing::TodaysLogFileDate() + "." + GetParam().extension);
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<std::uint64_t> growth(4096, 256 * 1024);
    std::uniform_int_distribution<std::uint64_t> cutLength(1, 2000);

    // Where each start-up began writing.
    std::vector<std::uint64_t> startedAt;
    int killCuts = 0;
    int madeCuts = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        startedAt.push_back(LogWriterFileSize(file));
        LogWriterChildProcess child("log", home.Path(), GetParam().format);
        ASSERT_TRUE(child.WaitForOutput("logging\n", LogWriterChildPatience)) << child.Output();
        const std::uint64_t target = startedAt.back() + growth(random);
        // Until the target, as long as the file keeps growing.
        std::uint64_t grown = LogWriterFileSize(file);
        for (auto deadline = Clock::now() + LogWriterChildPatience; grown < target && Clock::now() < deadline;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (const std::uint64_t now = LogWriterFileSize(file); now > grown) {
                grown = now;
                deadline = Clock::now() + LogWriterChildPatience;
            }
        }
        ASSERT_GE(LogWriterFileSize(file), target) << "the child did not log";
        child.Kill();
        std::uint64_t size = LogWriterFileSize(file);
        const std::string text = LogWriterReadFile(file);
        if (text.back() != '\n') {
            ++killCuts;
        } else if (killCuts + madeCuts < CutsWanted && Kills - kill <= CutsWanted) {
            // Within the last run's own bytes, and not at a line end.
            size -= std::min(cutLength(random), size - startedAt.back() - 1);
            while (text[size - 1] == '\n') {
                --size;
            }
            fs::resize_file(file, size);
            ++madeCuts;
        }
    }
    startedAt.push_back(LogWriterFileSize(file));
    LogWriterChildProcess last("finish", home.Path(), GetParam().format);
    ASSERT_EQ(last.WaitForExit(LogWriterChildPatience), 0) << last.Output();
    ASSERT_GE(killCuts + madeCuts, CutsWanted);
    std::cout << "records cut by a kill: " << killCuts << ", cut by the test: " << madeCuts << std::endl;

    const std::string text = LogWriterReadFile(file);
    const bool json = std::string(GetParam().format) == "ConcatenatedJson";
    std::size_t parsed = 0;
    for (const auto& record : LogWriterRecords(text, json)) {
        if (LogWriterRecordParses(record.text, json)) {
            ++parsed;
            continue;
        }
        // A cut record: the next start-up began right after it, on a new
        // line when the cut left none.
        bool cutAlone = false;
        for (std::size_t run = 1; run < startedAt.size(); ++run) {
            const std::size_t start = startedAt[run];
            const bool lineEnded = start > 0 && text[start - 1] == '\n';
            cutAlone = cutAlone || (record.end == start && lineEnded) ||
                       (record.end == start + 1 && !lineEnded && text[start] == '\n');
        }
        EXPECT_TRUE(cutAlone) << "an unparsable record at " << record.begin << " to " << record.end << ":\n"
                              << record.text.substr(0, 200) << "\n...\n"
                              << record.text.substr(record.text.size() > 200 ? record.text.size() - 200 : 0);
    }
    EXPECT_GT(parsed, 0u);
    EXPECT_NE(text.find("last run 9"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Formats, LogWriterKilledTest,
                         ::testing::Values(KilledLoggerCase{"Json", "ConcatenatedJson", "json"},
                                           KilledLoggerCase{"Text", "SemiStructured", "log"}),
                         [](const auto& entry) { return std::string(entry.param.name); });

// ---- Processes sharing one log folder ----

// Four processes log into one folder at once, with files small enough that
// they archive the day file over and over, each under the others' feet.
// Archiving never replaces a file: every message is in the folder's files
// exactly once, every record parses, and a dangling link named like the
// next archive is passed over and left as it was.
TEST(LogWriterSharedFolderTest, EveryMessageOfEveryProcessIsKeptExactlyOnce) {
    constexpr int Children = 4;
    Testing::TemporaryHome home;
    const fs::path folder = home.Path() / "Corvelin" / "QV" / "Logs";
    fs::create_directories(folder);
    const fs::path link = folder / (Testing::TodaysLogFileDate() + "_1.json");
    const fs::path linkTarget = home.Path() / "nowhere.json";
    fs::create_symlink(linkTarget, link);

    std::vector<std::unique_ptr<LogWriterChildProcess>> children;
    for (int child = 0; child < Children; ++child) {
        children.push_back(std::make_unique<LogWriterChildProcess>(
            LogWriterSharingTask + std::to_string(child), home.Path()));
    }
    for (auto& child : children) {
        ASSERT_TRUE(child->WaitForOutput("ready\n", LogWriterChildPatience)) << child->Output();
    }
    std::ofstream(home.Path() / "go") << "";
    // The children show their progress in the folder's bytes.
    const auto written = [&folder] {
        std::uint64_t bytes = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            bytes += LogWriterFileSize(entry.path());
        }
        return bytes;
    };
    for (auto& child : children) {
        ASSERT_EQ(child->WaitForExit(LogWriterChildPatience, written), 0) << child->Output();
    }

    const bool stillLink = fs::is_symlink(fs::symlink_status(link));
    EXPECT_TRUE(stillLink) << "the dangling link was replaced";
    if (stillLink) {
        EXPECT_EQ(fs::read_symlink(link), linkTarget);
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(linkTarget)));

    std::map<std::string, int> found;
    std::size_t files = 0;
    std::size_t unparsable = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (stillLink && entry.path() == link) {
            continue;
        }
        ASSERT_TRUE(entry.is_regular_file()) << entry.path();
        ++files;
        const std::string text = LogWriterReadFile(entry.path());
        for (const auto& record : LogWriterRecords(text, true)) {
            const auto fields = LogWriterJsonFields(record.text);
            if (!fields) {
                if (++unparsable <= 3) {
                    ADD_FAILURE() << "an unparsable record in " << entry.path() << " at " << record.begin << ":\n"
                                  << record.text.substr(0, 300);
                }
                continue;
            }
            if ((*fields)[2] == "User") {
                ++found[(*fields)[3]];
            }
        }
    }
    EXPECT_EQ(unparsable, 0u);
    EXPECT_GT(files, 2u) << "the files were never archived";

    int missing = 0;
    int repeated = 0;
    std::string examples;
    for (int child = 0; child < Children; ++child) {
        for (int number = 0; number < LogWriterSharedMessages; ++number) {
            const std::string message = LogWriterSharedMessage(std::to_string(child), number);
            const auto at = found.find(message);
            const int count = at == found.end() ? 0 : at->second;
            if (count != 1 && (missing + repeated) < 5) {
                examples += "\n  \"" + message + "\" found " + std::to_string(count) + " times";
            }
            missing += count == 0 ? 1 : 0;
            repeated += count > 1 ? 1 : 0;
            if (at != found.end()) {
                found.erase(at);
            }
        }
    }
    EXPECT_EQ(missing, 0) << "of " << Children * LogWriterSharedMessages << " messages in " << files << " files"
                          << examples;
    EXPECT_EQ(repeated, 0) << examples;
    EXPECT_TRUE(found.empty()) << found.size() << " user messages nobody logged, such as \"" << found.begin()->first
                               << "\"";
}

// Four processes log into one folder at a small bound, each far more than
// the folder keeps, archiving and removing under each other's feet. What is
// left of each process's messages is its newest ones without a gap up to
// its last: the oldest lines of every process went first, and no line went
// into a file already removed (its writer's newest lines would be missing).
// The folder never holds more than the README allows: the bound plus the
// day's file plus one more file per process (files pass their size by at
// most the lines in flight, here far under a second file's size).
TEST(LogWriterSharedFolderTest, AtTheFolderBoundEveryProcessKeepsItsNewestLines) {
    constexpr int Children = 4;
    constexpr std::uint64_t Bound = LogWriterBoundMib << 20;
    constexpr std::uint64_t FileSize = LogWriterBoundFileKib << 10;
    Testing::TemporaryHome home;
    const fs::path folder = home.Path() / "Corvelin" / "QV" / "Logs";
    fs::create_directories(folder);

    std::vector<std::unique_ptr<LogWriterChildProcess>> children;
    for (int child = 0; child < Children; ++child) {
        children.push_back(std::make_unique<LogWriterChildProcess>(
            LogWriterBoundedTask + std::to_string(child), home.Path()));
    }
    for (auto& child : children) {
        ASSERT_TRUE(child->WaitForOutput("ready\n", LogWriterChildPatience)) << child->Output();
    }
    const auto ownBytes = [&folder] {
        std::uint64_t bytes = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (FileLogger::IsOwnLogFileName(entry.path().filename().string())) {
                bytes += LogWriterFileSize(entry.path());
            }
        }
        return bytes;
    };
    std::uint64_t most = 0;
    // The children show their progress on their output; the folder is
    // looked at meanwhile.
    const auto lookAtFolder = [&] {
        most = std::max(most, ownBytes());
        return std::uint64_t{0};
    };
    std::ofstream(home.Path() / "go") << "";
    for (auto& child : children) {
        ASSERT_EQ(child->WaitForExit(LogWriterChildPatience, lookAtFolder), 0) << child->Output();
    }
    const std::uint64_t atEnd = ownBytes();
    // The bound, the day's file and a file per process, each file allowed
    // twice its size: for the lines in flight, and as a listing made while
    // files are renamed may show one under both names.
    constexpr std::uint64_t Allowed = Bound + (Children + 1) * 2 * FileSize;
    EXPECT_LE(most, Allowed) << "at most, the library's files took " << most;
    EXPECT_LE(atEnd, Allowed);
    EXPECT_GT(atEnd, Bound - 2 * FileSize) << "more was removed than the bound asks";

    std::vector<std::vector<int>> kept(Children);
    std::size_t unparsable = 0;
    const std::regex bounded(R"(^bounded (\d+) (\d+) x+$)");
    for (const std::string& message : Testing::LogFileMessages(folder)) {
        std::smatch parts;
        if (std::regex_match(message, parts, bounded)) {
            const int child = std::stoi(parts[1].str());
            ASSERT_LT(child, Children);
            kept[static_cast<std::size_t>(child)].push_back(std::stoi(parts[2].str()));
        } else if (message.rfind("<unparseable", 0) == 0) {
            ++unparsable;
        }
    }
    EXPECT_EQ(unparsable, 0u);
    // A child that finished well before the others may have nothing left.
    std::size_t keptInAll = 0;
    for (int child = 0; child < Children; ++child) {
        SCOPED_TRACE("child " + std::to_string(child));
        auto& numbers = kept[static_cast<std::size_t>(child)];
        keptInAll += numbers.size();
        if (numbers.empty()) {
            continue;
        }
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers.back(), LogWriterBoundedMessages - 1) << "its newest lines are gone";
        std::string gaps;
        int gapCount = 0;
        for (std::size_t i = 1; i < numbers.size(); ++i) {
            if (numbers[i] != numbers[i - 1] + 1 && ++gapCount <= 5) {
                gaps += " " + std::to_string(numbers[i - 1]) + "->" + std::to_string(numbers[i]);
            }
        }
        EXPECT_EQ(gapCount, 0) << "kept " << numbers.size() << " from " << numbers.front()
                               << ", yet lines missing or repeated:" << gaps;
    }
    EXPECT_GT(keptInAll, 500u);
    EXPECT_LT(keptInAll, static_cast<std::size_t>(Children * LogWriterBoundedMessages) / 2)
        << "little was removed: the test shows nothing";
}

// Four processes poll a simulated servo side by side, logging every call at
// the default interval into a folder that holds thousands of today's small
// archives, then shut down. Each shutdown writes out a full queue, hundreds
// of archives' worth, while the others do the same: that work must not grow
// with the files the folder holds. The bound is generous for a loaded
// machine, where a shutdown that takes 0.1-0.6 s on a quiet one (1-1.6 s
// under AddressSanitizer) may take many times that; a logger that looks at
// the whole folder for each archive it makes takes 20-40 s already on a
// quiet machine. Under the sanitizers the bound is a minute, as for any
// wait on what happens eventually.
TEST(LogWriterSharedFolderTest, FourProcessesOverThousandsOfArchivesShutDownInSeconds) {
    constexpr int Children = 4;
    constexpr std::chrono::milliseconds ShutdownBound{Testing::SanitizedBuild ? 60000 : 20000};
    Testing::TemporaryHome home;
    const fs::path folder = home.Path() / "Corvelin" / "QV" / "Logs";
    fs::create_directories(folder);
    const std::string today = Testing::TodaysLogFileDate();
    for (int number = 1; number <= LogWriterPollingArchives; ++number) {
        std::ofstream(folder / (today + "_" + std::to_string(number) + ".json")) << "{\n}\n";
    }

    std::vector<std::unique_ptr<LogWriterChildProcess>> children;
    for (int child = 0; child < Children; ++child) {
        children.push_back(
            std::make_unique<LogWriterChildProcess>(LogWriterPollingTask + std::to_string(child), home.Path()));
    }
    for (auto& child : children) {
        ASSERT_TRUE(child->WaitForOutput("ready\n", LogWriterChildPatience)) << child->Output();
    }
    std::ofstream(home.Path() / "go") << "";
    for (auto& child : children) {
        ASSERT_EQ(child->WaitForExit(LogWriterChildPatience), 0) << child->Output();
        std::smatch took;
        const std::string& output = child->Output();
        ASSERT_TRUE(std::regex_search(output, took, std::regex(R"(shutdown-ms: (\d+))"))) << output;
        std::cout << "shutdown took " << took[1] << " ms" << std::endl;
        EXPECT_LT(std::stoll(took[1]), ShutdownBound.count());
    }
    EXPECT_GT(Testing::LogFileMessages(folder).size(), 0u);
}

// A line logged while another process holds the day file alone, about to
// archive it, waits for it: once archived, the line goes to the day's new
// file, never into the archive. The other process is this test, holding
// the file as an archiving process does for its rename. A peer holding it
// longer than the library's patience (two seconds) would let the line go in
// without the hold; a round in which this test itself was held up that long
// shows nothing and is not counted.
TEST(LogWriterSharedFolderTest, ALineLoggedWhileAnotherProcessArchivesTheFileGoesToTheNewDayFile) {
    using namespace std::chrono_literals;
    constexpr int Rounds = 3;
    Testing::TemporaryHome home;
    const fs::path folder = home.Path() / "Corvelin" / "QV" / "Logs";
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "None", "logging.interval": 0,
                               "deviceDiscovery.connections": "", "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    const fs::path dayFile = folder / (Testing::TodaysLogFileDate() + ".json");
    ASSERT_EQ(ZORV_AddUserMessageToLog("first"), ZORV_ResultCode_Success);
    int judged = 0;
    for (int round = 0; round < Rounds * 4 && judged < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (!fs::exists(dayFile)) {
            // A round not judged may have left the line in the archive.
            ASSERT_EQ(ZORV_AddUserMessageToLog("again"), ZORV_ResultCode_Success);
        }
        const int held = ::open(dayFile.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0) << std::strerror(errno);
        ASSERT_EQ(::flock(held, LOCK_EX), 0) << std::strerror(errno);
        const std::string line = "held " + std::to_string(round);
        const auto start = Clock::now();
        std::thread logging([&] { EXPECT_EQ(ZORV_AddUserMessageToLog(line.c_str()), ZORV_ResultCode_Success); });
        // Long enough for a write that ignores the hold to show, well
        // within the library's patience.
        const auto looked = Clock::now() + 300ms;
        while (LogWriterReadFile(dayFile).find(line) == std::string::npos && Clock::now() < looked) {
            std::this_thread::sleep_for(1ms);
        }
        const fs::path archive = folder / (Testing::TodaysLogFileDate() + "_" + std::to_string(round + 1) + ".json");
        fs::rename(dayFile, archive);
        const bool withinPatience = Clock::now() - start < 1500ms;
        ::flock(held, LOCK_UN);
        ::close(held);
        logging.join();
        if (!withinPatience) {
            continue;
        }
        ++judged;
        const std::string message = "\"" + line + "\"";
        EXPECT_EQ(LogWriterCount(LogWriterReadFile(archive), message), 0u) << "the line went into the archive";
        EXPECT_EQ(LogWriterCount(LogWriterReadFile(dayFile), message), 1u);
    }
    EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    EXPECT_EQ(judged, Rounds) << "this test was held up beyond the library's patience in most rounds";
}

}  // namespace
}  // namespace Corvelin::MotionControl::Logging
