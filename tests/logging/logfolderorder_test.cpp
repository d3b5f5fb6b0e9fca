// The order in which applications sharing a log folder lose their files at
// the folder's bound, through the C interface, with the applications as
// child processes driven one step at a time: each step logs lines until the
// application has made an archive, each line waited for in the folder, so
// what the folder holds between two steps is exact and the outcome does not
// depend on timing.
//
// The folder starts at its bound (1 MiB) with 64 of today's archives of
// 16 KiB written ten hours earlier, a second apart in number order, so
// every removal frees a number the next archive of any application takes
// again. After every step, no library file is gone while an older one
// stays (today's day file is never removed; files the test removes by hand
// are not the library's removals), and at the end what is left of each
// application's lines is its newest ones, without a gap.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "logging/filelogger.h"
#include "support/logfilemessages.h"
#include "support/testenvironment.h"
#include "zorv_qv_native.h"

extern char** environ;

namespace Corvelin::MotionControl::Logging {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char OrderChildTag[] = "ZORV_LOG_ORDER_TAG";
constexpr char OrderChildFolder[] = "ZORV_LOG_ORDER_FOLDER";
constexpr std::uint64_t OrderBoundMib = 1;
constexpr std::uint64_t OrderFileKib = 16;
constexpr int OldArchives = 64;
// A step that makes no archive within this many lines has failed: a file
// takes some twenty.
constexpr int LinesPerArchiveGuard = 400;
// How long a child may take to answer a step: a guard against a hung
// child only, generous for a sanitized build on a loaded machine.
constexpr std::chrono::seconds StepGuard{240};

std::string OrderEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file as the folder shows it: which file, and its data's last change.
struct SeenFile {
    std::uint64_t inode = 0;
    std::int64_t modified = 0;
    std::uint64_t size = 0;
    bool operator==(const SeenFile&) const = default;
};

// The folder's own log files by name, today's day file left out.
std::map<std::string, SeenFile> OwnFiles(const fs::path& folder) {
    std::map<std::string, SeenFile> files;
    const std::string dayFile = Testing::TodaysLogFileDate() + ".json";
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        struct stat status {};
        if (name == dayFile || !FileLogger::IsOwnLogFileName(name) || ::lstat(entry.path().c_str(), &status) != 0) {
            continue;
        }
        files[name] =
            SeenFile{.inode = status.st_ino,
                     .modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
                     .size = static_cast<std::uint64_t>(status.st_size)};
    }
    return files;
}

// ---- The child ----

std::string OrderLine(const std::string& tag, int number) {
    return tag + " " + std::to_string(number) + " " + std::string(700, 'x');
}

// Logs lines until an archive appears that the folder did not hold before
// (only one application logs at a time, so it is this one's), each line
// waited for in the day file. Answers the archive's name and the last
// line's number, or "none".
std::string ArchiveOnce(const fs::path& folder, const std::string& tag, int& number) {
    const auto before = OwnFiles(folder);
    const fs::path dayFile = folder / (Testing::TodaysLogFileDate() + ".json");
    for (int lines = 0; lines < LinesPerArchiveGuard; ++lines) {
        const std::string line = OrderLine(tag, ++number);
        if (ZORV_AddUserMessageToLog(line.c_str()) != ZORV_ResultCode_Success) {
            return "none";
        }
        const auto deadline = Clock::now() + StepGuard;
        while (ReadWhole(dayFile).find(line) == std::string::npos) {
            if (Clock::now() > deadline) {
                return "none";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The archive was made before this line went into the new day file.
        for (const auto& [name, file] : OwnFiles(folder)) {
            const auto known = before.find(name);
            if (known == before.end() || known->second.inode != file.inode) {
                if (name.rfind(Testing::TodaysLogFileDate() + "_", 0) == 0) {
                    return "archived " + name + " " + std::to_string(number);
                }
            }
        }
    }
    return "none";
}

// One application: starts the library on "start", makes an archive on
// "archive", shuts down on "stop", ends on "end" or when its input closes;
// answers each command with one line. Run by itself it does nothing.
TEST(LogFolderOrderChild, Run) {
    const std::string tag = OrderEnv(OrderChildTag);
    const fs::path folder = OrderEnv(OrderChildFolder);
    if (tag.empty() || folder.empty()) {
        GTEST_SKIP() << "the child of the log folder order tests; does nothing by itself";
    }
    // The test main gave this process a HOME of its own, which a killed
    // child cannot remove later: it goes at once.
    const std::string ownHome = OrderEnv("HOME");
    if (ownHome.find("zorv-home-") != std::string::npos) {
        std::error_code ignored;
        fs::remove_all(ownHome, ignored);
    }
    const std::string settings =
        R"({"logging.consoleOutput.level": "None", "logging.interval": 0, "logging.fileOutput.maxFileSize": )" +
        std::to_string(OrderFileKib) + R"(, "logging.fileOutput.maxFolderSize": )" + std::to_string(OrderBoundMib) +
        R"(, "logging.fileOutput.directory": ")" + folder.string() +
        R"(", "deviceDiscovery.connections": "", "deviceDiscovery.interval": 0})";
    int number = 0;
    for (std::string command; std::getline(std::cin, command) && command != "end";) {
        if (command == "start") {
            std::cout << (ZORV_Startup(settings.c_str()) == ZORV_ResultCode_Success ? "ok" : "failed") << std::endl;
        } else if (command == "archive") {
            std::cout << ArchiveOnce(folder, tag, number) << std::endl;
        } else if (command == "stop") {
            std::cout << (ZORV_Shutdown() == ZORV_ResultCode_Success ? "ok" : "failed") << std::endl;
        } else {
            std::cout << "unknown" << std::endl;
        }
    }
}

// ---- The parent ----

// A child run of this program, given commands one at a time; killed and
// reaped when dropped.
class OrderChild {
public:
    OrderChild(const std::string& tag, const fs::path& folder) {
        int toChild[2] = {-1, -1};
        int fromChild[2] = {-1, -1};
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe: " << std::strerror(errno);
            return;
        }
        input_ = toChild[1];
        output_ = fromChild[0];
        std::vector<std::string> environment;
        // Without the parent's test-runner settings: a shard's would select
        // no test.
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "GTEST_", 6) != 0) {
                environment.emplace_back(*entry);
            }
        }
        environment.push_back(std::string(OrderChildTag) + "=" + tag);
        environment.push_back(std::string(OrderChildFolder) + "=" + folder.string());
        std::vector<char*> envp;
        for (auto& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe";
        std::string filter = "--gtest_filter=LogFolderOrderChild.Run";
        char* argv[] = {program.data(), filter.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        const int result = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        if (result != 0) {
            ADD_FAILURE() << "cannot start the child: " << std::strerror(result);
            pid_ = -1;
        }
    }
    ~OrderChild() {
        Kill();
        for (const int end : {input_, output_}) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }
    OrderChild(const OrderChild&) = delete;
    OrderChild& operator=(const OrderChild&) = delete;

    // The child's answer to `command`; empty when it gave none in time.
    std::string Ask(const std::string& command) {
        const std::string line = command + "\n";
        if (pid_ < 0 || ::write(input_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            return "";
        }
        const auto deadline = Clock::now() + StepGuard;
        for (;;) {
            // Anything before the answer (the test runner's own lines) is
            // passed over: the answers are the child's only lines that
            // start with these words.
            static const std::regex answer(R"((^|\n)(ok|failed|unknown|none|archived [^\n]*)\n)");
            std::smatch found;
            if (std::regex_search(text_, found, answer)) {
                const std::string reply = found[2].str();
                text_.erase(0, static_cast<std::size_t>(found.position(0) + found.length(0)));
                return reply;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd wanted{output_, POLLIN, 0};
            if (left <= 0 || ::poll(&wanted, 1, static_cast<int>(left)) <= 0) {
                return "";
            }
            char buffer[4096];
            const ssize_t length = ::read(output_, buffer, sizeof buffer);
            if (length <= 0) {
                return "";
            }
            text_.append(buffer, static_cast<std::size_t>(length));
        }
    }

    void Kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string text_;
};

// A step of a form: an application (by tag) starts, makes an archive,
// stops, or is killed (the next one of that tag is a new process), or the
// test removes the files named by hand.
struct OrderStep {
    enum Kind { Start, Archive, Stop, Kill, RemoveByHand } kind;
    std::string tag;
    std::vector<int> oldNumbers = {};
};

struct OrderForm {
    const char* name;
    std::vector<OrderStep> steps;
};

void PrintTo(const OrderForm& form, std::ostream* out) { *out << form.name; }

class LogFolderOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = home_.Path() / "Logs";
        fs::create_directories(folder_);
        const auto tenHoursAgo = std::chrono::file_clock::now() - std::chrono::hours(10);
        for (int number = 1; number <= OldArchives; ++number) {
            const fs::path path = OldArchive(number);
            std::ofstream(path, std::ios::binary) << std::string(OrderFileKib << 10, '\n');
            fs::last_write_time(path, tenHoursAgo + std::chrono::seconds(number));
        }
    }
    void TearDown() override { children_.clear(); }

    fs::path OldArchive(int number) const {
        return folder_ / (Testing::TodaysLogFileDate() + "_" + std::to_string(number) + ".json");
    }

    // Runs a step; the archive made, for Archive.
    std::string Run(const OrderStep& step) {
        auto& child = children_[step.tag];
        std::string archived;
        switch (step.kind) {
            case OrderStep::Start:
                child = std::make_unique<OrderChild>(step.tag + std::to_string(++runs_[step.tag]), folder_);
                EXPECT_EQ(child->Ask("start"), "ok");
                break;
            case OrderStep::Archive: {
                const std::string reply = child ? child->Ask("archive") : "";
                EXPECT_EQ(reply.rfind("archived ", 0), 0u) << step.tag << " made no archive: " << reply;
                std::istringstream words(reply);
                std::string word;
                int last = 0;
                words >> word >> archived >> last;
                lastLine_[step.tag + std::to_string(runs_[step.tag])] = last;
                break;
            }
            case OrderStep::Stop:
                EXPECT_EQ(child ? child->Ask("stop") : "", "ok");
                break;
            case OrderStep::Kill:
                if (child) {
                    child->Kill();
                }
                break;
            case OrderStep::RemoveByHand:
                for (const int number : step.oldNumbers) {
                    removedByHand_.insert(OldArchive(number).filename().string());
                    fs::remove(OldArchive(number));
                }
                break;
        }
        return archived;
    }

    // No library file went while an older one stayed: checked between two
    // steps, over the files of `before` that the step took.
    void ExpectOldestWentFirst(const std::map<std::string, SeenFile>& before, const std::string& step) {
        const auto now = OwnFiles(folder_);
        for (const auto& [gone, file] : before) {
            const auto still = now.find(gone);
            if ((still != now.end() && still->second.inode == file.inode) || removedByHand_.contains(gone)) {
                continue;
            }
            for (const auto& [stays, other] : now) {
                const auto was = before.find(stays);
                if (was != before.end() && was->second == other && other.modified < file.modified) {
                    ADD_FAILURE() << step << " removed " << gone << " while the older " << stays << " stays ("
                                  << (file.modified - other.modified) / 1000000 << " ms older)";
                    break;
                }
            }
        }
        removedByHand_.clear();
    }

    // What is left of each application's lines is its newest ones, from
    // some line up to its last, without a gap.
    void ExpectEveryApplicationKeepsItsNewestLines() {
        std::map<std::string, std::vector<int>> kept;
        const std::regex line(R"(^(\w+) (\d+) x+$)");
        for (const std::string& message : Testing::LogFileMessages(folder_)) {
            std::smatch parts;
            if (std::regex_match(message, parts, line)) {
                kept[parts[1].str()].push_back(std::stoi(parts[2].str()));
            }
        }
        for (const auto& [run, last] : lastLine_) {
            SCOPED_TRACE(run);
            auto& numbers = kept[run];
            if (numbers.empty()) {
                continue;
            }
            std::sort(numbers.begin(), numbers.end());
            EXPECT_EQ(numbers.back(), last) << "its newest lines are gone";
            EXPECT_EQ(numbers.size(), static_cast<std::size_t>(last - numbers.front() + 1))
                << "lines gone from the middle of those kept from " << numbers.front() << " to " << last;
        }
    }

    const Testing::TemporaryHome home_;
    fs::path folder_;
    std::map<std::string, std::unique_ptr<OrderChild>> children_;
    std::map<std::string, int> runs_;
    std::map<std::string, int> lastLine_;
    std::set<std::string> removedByHand_;
};

class LogFolderOrderFormTest : public LogFolderOrderTest, public ::testing::WithParamInterface<OrderForm> {};

TEST_P(LogFolderOrderFormTest, NoFileGoesWhileAnOlderStays) {
    int index = 0;
    for (const auto& step : GetParam().steps) {
        const auto before = OwnFiles(folder_);
        Run(step);
        ExpectOldestWentFirst(before, "step " + std::to_string(++index) + " (" + step.tag + ")");
        if (HasFailure()) {
            break;
        }
    }
    ExpectEveryApplicationKeepsItsNewestLines();
}

using S = OrderStep;
INSTANTIATE_TEST_SUITE_P(Forms, LogFolderOrderFormTest,
                         ::testing::Values(
                             // Another takes a removed file's name while this one is idle.
                             OrderForm{"NamesTakenAgain",
                                       {{S::Start, "A"},
                                        {S::Archive, "A"},
                                        {S::Start, "B"},
                                        {S::Archive, "B"},
                                        {S::Archive, "B"},
                                        {S::Archive, "A"},
                                        {S::Archive, "A"},
                                        {S::Archive, "B"}}},
                             // One restarts and lists anew while the other keeps its list.
                             OrderForm{"Restarts",
                                       {{S::Start, "A"},
                                        {S::Archive, "A"},
                                        {S::Start, "B"},
                                        {S::Archive, "B"},
                                        {S::Archive, "B"},
                                        {S::Stop, "A"},
                                        {S::Start, "A"},
                                        {S::Archive, "A"},
                                        {S::Archive, "B"},
                                        {S::Archive, "A"},
                                        {S::Archive, "B"}}},
                             // One is killed after its archives, another takes its place.
                             OrderForm{"Kills",
                                       {{S::Start, "A"},
                                        {S::Archive, "A"},
                                        {S::Start, "B"},
                                        {S::Archive, "B"},
                                        {S::Kill, "B"},
                                        {S::Start, "C"},
                                        {S::Archive, "C"},
                                        {S::Archive, "C"},
                                        {S::Archive, "A"},
                                        {S::Archive, "A"}}},
                             // One writes seldom: its list grows stale while the others archive.
                             OrderForm{"SlowWriter",
                                       {{S::Start, "A"},
                                        {S::Start, "B"},
                                        {S::Start, "C"},
                                        {S::Archive, "C"},
                                        {S::Archive, "A"},
                                        {S::Archive, "B"},
                                        {S::Archive, "A"},
                                        {S::Archive, "B"},
                                        {S::Archive, "A"},
                                        {S::Archive, "B"},
                                        {S::Archive, "C"},
                                        {S::Archive, "C"}}},
                             // Files removed by hand free numbers the others take again.
                             OrderForm{"RemovedByHand",
                                       {{S::Start, "A"},
                                        {S::Archive, "A"},
                                        {S::RemoveByHand, "", {2, 3, 4}},
                                        {S::Start, "B"},
                                        {S::Archive, "B"},
                                        {S::Archive, "B"},
                                        {S::Start, "C"},
                                        {S::Archive, "C"},
                                        {S::Archive, "C"},
                                        {S::Archive, "A"},
                                        {S::Archive, "A"},
                                        {S::Archive, "A"}}}),
                         [](const auto& form) { return std::string(form.param.name); });

// The form as first seen: A makes its first archive (the oldest file goes,
// freeing _1); B starts and makes two (it takes _1, then _2, freed by its
// own removal); A's next archives find _2 no longer the ten-hour-old file
// they listed: B's newest lines stay, and ten-hour-old files go in their
// place.
TEST_F(LogFolderOrderTest, ANameTakenAgainIsNotRemovedAsTheFileListed) {
    Run({S::Start, "A"});
    Run({S::Archive, "A"});
    Run({S::Start, "B"});
    Run({S::Archive, "B"});
    const std::string second = Run({S::Archive, "B"});
    ASSERT_EQ(second, OldArchive(2).filename().string()) << "B's archives took other names: the form shows nothing";
    const SeenFile bs = OwnFiles(folder_)[second];
    const auto tenHoursOld = [&] {
        const auto files = OwnFiles(folder_);
        return std::count_if(files.begin(), files.end(), [&](const auto& file) {
            return file.second.size == (OrderFileKib << 10) && file.second.modified < bs.modified;
        });
    };
    const auto oldBefore = tenHoursOld();
    for (int archive = 1; archive <= 2; ++archive) {
        const auto before = OwnFiles(folder_);
        Run({S::Archive, "A"});
        ExpectOldestWentFirst(before, "A's archive " + std::to_string(archive));
        const auto after = OwnFiles(folder_);
        ASSERT_TRUE(after.contains(second)) << "B's newest archive was removed";
        EXPECT_EQ(after.at(second), bs);
    }
    EXPECT_LT(tenHoursOld(), oldBefore) << "no ten-hour-old file went";
    ExpectEveryApplicationKeepsItsNewestLines();
}

// A file put into the folder after the logger's listing, older than any,
// goes within a few archives, though the logger never names it while
// archiving (it learns of it from the folder's changes, else from its next
// listing, once its own files take a sixteenth of the bound: 64 KiB, four
// or five archives).
TEST_F(LogFolderOrderTest, AFileItNeverMetGoesWithinAFewArchives) {
    Run({S::Start, "A"});
    Run({S::Archive, "A"});
    const fs::path unmet = folder_ / "2020-01-01.json";
    std::ofstream(unmet, std::ios::binary) << std::string(OrderFileKib << 10, '\n');
    fs::last_write_time(unmet, std::chrono::file_clock::now() - std::chrono::hours(24 * 365));
    int archives = 0;
    // Far more than a sixteenth of the bound: a guard only.
    constexpr int Guard = 16;
    while (fs::exists(unmet) && archives < Guard && !HasFailure()) {
        Run({S::Archive, "A"});
        ++archives;
    }
    EXPECT_FALSE(fs::exists(unmet)) << "after " << archives << " archives, the folder was not listed again";
}

// Beside thousands of entries of other names, which the bound does not
// count: A lists the folder, then B's archives take the old files A listed
// (B removing them), then A archives on. A listed again only after one file
// of its own per sixteen such entries, so once the old files it knew were
// gone it removed its own newest archives while B's older ones stayed.
TEST_F(LogFolderOrderTest, BesideThousandsOfOtherNamesTheOldestGoFirst) {
    for (int number = 1; number <= 3000; ++number) {
        std::ofstream(folder_ / ("other-" + std::to_string(number) + ".txt"), std::ios::binary) << "other\n";
    }
    std::vector<OrderStep> steps{{S::Start, "A"}, {S::Archive, "A"}, {S::Start, "B"}};
    steps.insert(steps.end(), OldArchives / 2, OrderStep{S::Archive, "B"});
    steps.insert(steps.end(), OldArchives / 2 + 8, OrderStep{S::Archive, "A"});
    int index = 0;
    for (const auto& step : steps) {
        const auto before = OwnFiles(folder_);
        Run(step);
        ExpectOldestWentFirst(before, "step " + std::to_string(++index) + " (" + step.tag + ")");
        if (HasFailure()) {
            break;
        }
    }
    ExpectEveryApplicationKeepsItsNewestLines();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Logging
