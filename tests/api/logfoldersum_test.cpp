// The log folder's bound, through the C interface, with applications as
// child processes sharing one folder: the README's sum (two applications
// writing one folder well past its bound keep it, at every moment, within
// the bound plus today's day file plus one more file each), and the cost
// at the bound (applications polling a simulated servo's cached position
// beside thousands of small archives, the folder at its bound from the
// start, archive and shut down without a look at the whole folder for
// every archive, alone and sharing it), and, beside thousands of entries
// the bound does not count (other names, another user's files, files it
// cannot remove) or with applications restarting, each application keeping
// its newest lines without a gap within the sum. The folder's listings and
// the archives made are seen from outside, as the kernel reports them
// (inotify), so that check is a count, not a time.
#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "logging/filelogger.h"
#include "support/logfilemessages.h"
#include "support/openedsimulation.h"
#include "support/startedlibrary.h"
#include "support/testchild.h"
#include "support/testenvironment.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {

namespace fs = std::filesystem;

// Every child's mark and the folder it logs into.
constexpr char FolderChildMark[] = "ZORV_LOG_FOLDER_CHILD";
constexpr char FolderChildFolder[] = "ZORV_LOG_FOLDER";

// The settings members of a child's folder, its bound and its file size.
std::string FolderBoundSettings(const char* folder, std::uint64_t boundMib, std::uint64_t fileKib) {
    return "\"logging.fileOutput.maxFolderSize\": " + std::to_string(boundMib) +
           ", \"logging.fileOutput.maxFileSize\": " + std::to_string(fileKib) +
           ", \"logging.fileOutput.directory\": \"" + folder + "\"";
}

// The README's sum: the bound, today's day file and one more file for each
// application, plus a sixteenth of the bound for each of the others (what
// one may add between two listings while another is held up).
std::uint64_t FolderSum(std::uint64_t boundMib, std::uint64_t fileKib, int applications) {
    const auto others = static_cast<std::uint64_t>(applications - 1);
    return (boundMib << 20) + others * (boundMib << 20) / 16 +
           (1 + static_cast<std::uint64_t>(applications)) * (fileKib << 10);
}

// The same sum for the files of one moment, by name with their sizes: a
// file in it may be larger than the file size by what the others appended
// to the day file before it was archived (the README), so today's day file
// and, for the one more file of each application, the largest others
// count as they are where they are larger.
std::uint64_t FolderSumAt(const std::map<std::string, std::uint64_t>& files, std::uint64_t boundMib,
                          std::uint64_t fileKib, int applications) {
    const std::uint64_t file = fileKib << 10;
    std::uint64_t sum = FolderSum(boundMib, fileKib, applications);
    std::vector<std::uint64_t> archives;
    for (const auto& [name, size] : files) {
        if (name == Testing::TodaysLogFileDate() + ".json") {
            sum += size - std::min(size, file);
        } else {
            archives.push_back(size);
        }
    }
    std::sort(archives.rbegin(), archives.rend());
    for (std::size_t i = 0; i < archives.size() && i < static_cast<std::size_t>(applications); ++i) {
        sum += archives[i] - std::min(archives[i], file);
    }
    return sum;
}

// The bytes the library's own files in a folder took together at some
// moment. A plain listing is no such moment: while it runs (long, on a
// loaded machine) files are removed after it counted them and made before
// it reaches them, and a renamed file may show under both names, so it may
// count files that never stood side by side. Here a listing counts only when
// no name in the folder came or went while it ran, as the kernel reports
// (inotify; a change is reported before the folder is let go for a
// listing, so one that a listing saw or straddled is always reported by its
// end). Its files then all stood throughout it, and, only ever growing,
// took at its end at least the sizes it read.
class FolderMoments {
public:
    explicit FolderMoments(const fs::path& folder)
        : folder_(folder), events_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (events_ < 0 ||
            ::inotify_add_watch(events_, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) < 0) {
            ADD_FAILURE() << "cannot watch " << folder;
        }
    }
    ~FolderMoments() { ::close(events_); }
    FolderMoments(const FolderMoments&) = delete;
    FolderMoments& operator=(const FolderMoments&) = delete;

    // Lists the folder once; true, with the library's files' sizes by name,
    // when nothing came or went meanwhile.
    bool Sample(std::map<std::string, std::uint64_t>& files) {
        Drain();
        files.clear();
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder_, error)) {
            std::error_code sizeError;
            const auto size = entry.file_size(sizeError);
            const std::string name = entry.path().filename().string();
            if (!sizeError && Logging::FileLogger::IsOwnLogFileName(name)) {
                files[name] = size;
            }
        }
        return !error && !Drain();
    }

private:
    // Reads the changes reported so far; true when there were any.
    bool Drain() {
        alignas(inotify_event) std::array<char, 64 * 1024> buffer{};
        bool any = false;
        while (::read(events_, buffer.data(), buffer.size()) > 0) {
            any = true;
        }
        return any;
    }

    const fs::path folder_;
    const int events_;
};

constexpr char SumChildInterval[] = "ZORV_LOG_SUM_INTERVAL";
constexpr std::uint64_t BoundMib = 2;
constexpr std::uint64_t FileKib = 16;
// Each child's lines take some five times the bound.
constexpr int SumMessages = 20000;

// One application: logs its messages into the folder named in its
// environment, at the interval named there. Run by itself it does nothing.
TEST(LogFolderSumChild, Logs) {
    const char* folder = std::getenv(FolderChildFolder);
    const char* interval = std::getenv(SumChildInterval);
    if (std::getenv(FolderChildMark) == nullptr || folder == nullptr || interval == nullptr) {
        GTEST_SKIP() << "the child of the log folder sum test; does nothing by itself";
    }
    Testing::StartedLibrary library("", std::atoi(interval), FolderBoundSettings(folder, BoundMib, FileKib));
    const std::string padding(200, 'x');
    for (int number = 0; number < SumMessages; ++number) {
        ASSERT_EQ(ZORV_AddUserMessageToLog(("sum " + std::to_string(number) + " " + padding).c_str()),
                  ZORV_ResultCode_Success);
    }
}

// The logging interval of both applications (0: each line written as it
// is logged).
class LogFolderSumTest : public ::testing::TestWithParam<int> {};

TEST_P(LogFolderSumTest, TwoApplicationsKeepTheFolderWithinTheSum) {
    Testing::TemporaryHome home;
    const fs::path folder = home.Path() / "Logs";
    fs::create_directories(folder);
    std::atomic<bool> done{false};
    // The moment furthest past its sum (or nearest to it), and its files.
    std::int64_t worst = std::numeric_limits<std::int64_t>::min();
    std::map<std::string, std::uint64_t> worstFiles;
    int moments = 0;
    std::thread sampler([&] {
        FolderMoments folderMoments(folder);
        std::map<std::string, std::uint64_t> files;
        while (!done.load()) {
            if (!folderMoments.Sample(files)) {
                continue;
            }
            ++moments;
            std::uint64_t bytes = 0;
            for (const auto& [name, size] : files) {
                bytes += size;
            }
            const auto past =
                static_cast<std::int64_t>(bytes) - static_cast<std::int64_t>(FolderSumAt(files, BoundMib, FileKib, 2));
            if (past > worst) {
                worst = past;
                worstFiles = files;
            }
        }
    });
    std::vector<std::thread> children;
    for (int child = 0; child < 2; ++child) {
        children.emplace_back([&] {
            EXPECT_EQ(Testing::RunTestChild("LogFolderSumChild.Logs", FolderChildMark, std::chrono::seconds(300),
                                            {std::string(FolderChildFolder) + "=" + folder.string(),
                                             std::string(SumChildInterval) + "=" + std::to_string(GetParam())}),
                      0);
        });
    }
    for (auto& child : children) {
        child.join();
    }
    done = true;
    sampler.join();

    constexpr std::uint64_t File = FileKib << 10;
    std::uint64_t bytes = 0;
    std::uint64_t largest = 0;
    for (const auto& [name, size] : worstFiles) {
        bytes += size;
        largest = std::max(largest, size);
    }
    EXPECT_LE(worst, 0) << "the library's files took " << bytes << " bytes, " << worst << " past the sum, in "
                        << worstFiles.size() << " files (the largest " << largest << " bytes), at the worst of "
                        << moments << " moments seen";
    EXPECT_GT(Testing::OwnLogFileBytes(folder), (BoundMib << 20) - 2 * File) << "more was removed than the bound asks";
}

INSTANTIATE_TEST_SUITE_P(Intervals, LogFolderSumTest, ::testing::Values(0, 10),
                         [](const auto& interval) { return "Interval" + std::to_string(interval.param); });

// The folder holds 3,072 archives of 1 KiB: its bound, 3 MiB, from the
// start; each application's lines make some 4,000 more, fewer than its
// queue holds, so none is left out.
constexpr std::uint64_t AtBoundMib = 3;
constexpr std::uint64_t AtBoundFileKib = 1;
constexpr int AtBoundPolls = 20000;

// One application: opens a simulated servo, reads its cached position
// AtBoundPolls times at the default logging interval (each call a log line) and
// shuts down. Run by itself it does nothing.
TEST(LogFolderAtBoundChild, PollsAndShutsDown) {
    const char* folder = std::getenv(FolderChildFolder);
    if (std::getenv(FolderChildMark) == nullptr || folder == nullptr) {
        GTEST_SKIP() << "the child of the log folder bound test; does nothing by itself";
    }
    Testing::OpenedSimulation servo("", 2000, FolderBoundSettings(folder, AtBoundMib, AtBoundFileKib));
    ASSERT_NO_FATAL_FAILURE(
        servo.Open(R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})", "27000001"));
    for (int poll = 0; poll < AtBoundPolls; ++poll) {
        ZORV_StatusItem position{};
        ASSERT_EQ(ZORV_GetStatusItem(servo.handle, ZORV_StatusItemId_Position, &position), ZORV_ResultCode_Success);
    }
    servo.LeaveSimulationsToShutdown();
}

// What the kernel reports while the applications run: the times the folder
// itself was opened (each listing opens it), as its parent folder's watch
// sees them, which the opens of the files in it do not reach, so the
// events stay few; and the archives made (a file renamed into the folder
// under an archive name).
class FolderWatch {
public:
    explicit FolderWatch(const fs::path& folder)
        : name_(folder.filename().string()),
          events_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)),
          stop_(::eventfd(0, EFD_CLOEXEC)) {
        if (events_ < 0 || stop_ < 0 || ::inotify_add_watch(events_, folder.parent_path().c_str(), IN_OPEN) < 0 ||
            (folderWatch_ = ::inotify_add_watch(events_, folder.c_str(), IN_MOVED_TO)) < 0) {
            ADD_FAILURE() << "cannot watch " << folder;
            return;
        }
        reader_ = std::thread([this] { Read(); });
    }
    ~FolderWatch() {
        Stop();
        ::close(events_);
        ::close(stop_);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Reads what is left and stops; the counts are final then.
    void Stop() {
        if (reader_.joinable()) {
            const std::uint64_t one = 1;
            EXPECT_EQ(::write(stop_, &one, sizeof one), static_cast<ssize_t>(sizeof one));
            reader_.join();
        }
    }

    int listings = 0;
    int archives = 0;
    bool overflowed = false;

private:
    void Read() {
        alignas(inotify_event) std::array<char, 64 * 1024> buffer{};
        for (bool stopping = false;;) {
            std::array<pollfd, 2> waits{{{events_, POLLIN, 0}, {stop_, POLLIN, 0}}};
            if (!stopping && ::poll(waits.data(), waits.size(), -1) < 0) {
                continue;
            }
            stopping = stopping || (waits[1].revents & POLLIN) != 0;
            const ssize_t length = ::read(events_, buffer.data(), buffer.size());
            if (length <= 0) {
                if (stopping) {
                    return;
                }
                continue;
            }
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                overflowed = overflowed || (event->mask & IN_Q_OVERFLOW) != 0;
                if ((event->mask & IN_OPEN) != 0 && event->len > 0 && name_ == event->name) {
                    ++listings;
                }
                if ((event->mask & IN_MOVED_TO) != 0 && event->wd == folderWatch_ && event->len > 0 &&
                    Logging::FileLogger::IsOwnLogFileName(event->name) &&
                    std::string(event->name).find('_') != std::string::npos) {
                    ++archives;
                }
            }
        }
    }

    const std::string name_;
    const int events_;
    const int stop_;
    int folderWatch_ = -1;
    std::thread reader_;
};

// The number of applications sharing the folder.
class LogFolderAtBoundTest : public ::testing::TestWithParam<int> {};

// Each archive at the bound listed the whole folder (and read some 9,000
// file states): one application took 16-159 s to shut down, four more than
// 290 s. Now the files listed are kept oldest first and removed from there;
// each lists the folder again only once its own archives take a sixteenth
// of the bound.
TEST_P(LogFolderAtBoundTest, ArchivesAtTheBoundDoNotListTheFolderEachTime) {
    const int applications = GetParam();
    Testing::TemporaryHome home;
    const fs::path folder = home.Path() / "Logs";
    fs::create_directories(folder);
    const std::string record = "{\n  \"message\": \"" + std::string((AtBoundFileKib << 10) - 20, 'o') + "\"\n}\n";
    ASSERT_EQ(record.size(), AtBoundFileKib << 10);
    constexpr int Archives = static_cast<int>((AtBoundMib << 20) / (AtBoundFileKib << 10));
    for (int number = 1; number <= Archives; ++number) {
        std::ofstream(folder / ("2020-01-01_" + std::to_string(number) + ".json"), std::ios::binary) << record;
    }

    FolderWatch watch(folder);
    std::vector<std::thread> children;
    for (int child = 0; child < applications; ++child) {
        children.emplace_back([&] {
            EXPECT_EQ(Testing::RunTestChild("LogFolderAtBoundChild.PollsAndShutsDown", FolderChildMark,
                                            std::chrono::seconds(600),
                                            {std::string(FolderChildFolder) + "=" + folder.string()}),
                      0);
        });
    }
    for (auto& child : children) {
        child.join();
    }
    watch.Stop();

    ASSERT_FALSE(watch.overflowed) << "the kernel dropped events";
    // The archives made: today's numbers are taken one after the other
    // from 1, so the highest left is their count.
    int archives = 0;
    const std::string today = Testing::TodaysLogFileDate() + "_";
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(today, 0) == 0 && Logging::FileLogger::IsOwnLogFileName(name)) {
            archives = std::max(archives, std::stoi(name.substr(today.size())));
        }
    }
    // Each application archived its thousands of lines at the bound.
    EXPECT_GE(archives, applications * Archives / 2);
    // A few listings each at the start (the bound, the first free archive
    // number, retention), then one per sixteenth of the bound it archives:
    // far fewer than the archives.
    EXPECT_GE(watch.listings, applications) << "each lists the folder at its start";
    EXPECT_LE(watch.listings, archives / 16 + 8 * applications)
        << watch.listings << " listings for " << archives << " archives";
    // Within the sum, and no more removed than the bound asks.
    constexpr std::uint64_t File = AtBoundFileKib << 10;
    const std::uint64_t left = Testing::OwnLogFileBytes(folder);
    EXPECT_LE(left, FolderSum(AtBoundMib, AtBoundFileKib, applications));
    EXPECT_GT(left, (AtBoundMib << 20) - 2 * File);
}

INSTANTIATE_TEST_SUITE_P(Applications, LogFolderAtBoundTest, ::testing::Values(1, 4),
                         [](const auto& applications) { return "Sharing" + std::to_string(applications.param); });

// Files the logger may not remove: another user's, of an earlier day.
constexpr int UnremovableFiles = 3000;
constexpr int UnremovableMessages = 4000;

// One application: logs its messages at interval 0 into the folder named in
// its environment at a bound of 0, in files of 1 KiB. Run by itself it does
// nothing.
TEST(LogFolderUnremovableChild, Logs) {
    const char* folder = std::getenv(FolderChildFolder);
    if (std::getenv(FolderChildMark) == nullptr || folder == nullptr) {
        GTEST_SKIP() << "the child of the unremovable files test; does nothing by itself";
    }
    Testing::StartedLibrary library("", 0, FolderBoundSettings(folder, 0, 1));
    const std::string padding(200, 'x');
    for (int number = 0; number < UnremovableMessages; ++number) {
        ASSERT_EQ(ZORV_AddUserMessageToLog(("kept " + std::to_string(number) + " " + padding).c_str()),
                  ZORV_ResultCode_Success);
    }
}

// Beside thousands of files the bound would have go but the logger may not
// remove, each archive listed the folder again and tried each of them anew
// at a bound of 0 (its own files since the last listing always past a
// sixteenth of 0). Now a listing waits for one archive of its own for every
// sixteen entries the last one found uncounted: with 3,000 such files, a
// few listings for the archives of some thousand lines.
TEST(LogFolderUnremovableTest, ArchivesAtBoundZeroDoNotListTheFolderForEachFileTheyCannotRemove) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make another user's files";
    }
    Testing::TemporaryHome home;
    const fs::path folder = home.Path() / "Logs";
    fs::create_directories(folder);
    for (int number = 1; number <= UnremovableFiles; ++number) {
        const fs::path file = folder / ("2020-01-01_" + std::to_string(number) + ".json");
        std::ofstream(file, std::ios::binary) << "{\n}\n";
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    FolderWatch watch(folder);
    EXPECT_EQ(Testing::RunTestChild("LogFolderUnremovableChild.Logs", FolderChildMark, std::chrono::seconds(600),
                                    {std::string(FolderChildFolder) + "=" + folder.string()}),
              0);
    watch.Stop();
    ASSERT_FALSE(watch.overflowed) << "the kernel dropped events";
    EXPECT_GT(watch.archives, 500) << "too few archives: the test shows nothing";
    // A few listings at the start (the bound, the first free archive
    // number, retention), then one per sixteenth of the uncounted files in
    // archives.
    EXPECT_LE(watch.listings, watch.archives * 16 / UnremovableFiles + 8)
        << watch.listings << " listings for " << watch.archives << " archives";
    int left = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++left;
    }
    EXPECT_GE(left, UnremovableFiles) << "another user's file was removed";
}


// ---- Beside entries the bound does not count ----

// What else the folder holds: files of other names, another user's files of
// the library's names, or such files of its own user it may not remove
// (immutable).
enum class Foreign { OtherNames, AnotherUsers, Immutable };

struct BesideForm {
    const char* name;
    Foreign foreign;
    int entries;
    int interval;
    // Times each application shuts down and starts again midway.
    int restarts = 0;
};

void PrintTo(const BesideForm& form, std::ostream* out) { *out << form.name; }

constexpr char BesideChildTag[] = "ZORV_LOG_BESIDE_TAG";
constexpr char BesideChildInterval[] = "ZORV_LOG_BESIDE_INTERVAL";
constexpr char BesideChildRestarts[] = "ZORV_LOG_BESIDE_RESTARTS";
constexpr std::uint64_t BesideBoundMib = 1;
constexpr std::uint64_t BesideFileKib = 16;
constexpr int BesideApplications = 4;
// Each child's lines take some three times the bound.
constexpr int BesideMessages = 4000;

std::string BesideLine(const std::string& tag, int number) {
    return tag + " " + std::to_string(number) + " " + std::string(200, 'x');
}

// One application: logs its numbered lines into the folder named in its
// environment, at the interval named there, starting the library anew as
// often as named there. Run by itself it does nothing.
TEST(LogFolderBesideChild, Logs) {
    const char* folder = std::getenv(FolderChildFolder);
    const char* tag = std::getenv(BesideChildTag);
    const char* interval = std::getenv(BesideChildInterval);
    const char* restarts = std::getenv(BesideChildRestarts);
    if (std::getenv(FolderChildMark) == nullptr || folder == nullptr || tag == nullptr || interval == nullptr ||
        restarts == nullptr) {
        GTEST_SKIP() << "the child of the log folder tests beside other entries; does nothing by itself";
    }
    const int runs = std::atoi(restarts) + 1;
    for (int run = 0, number = 1; run < runs; ++run) {
        Testing::StartedLibrary library("", std::atoi(interval),
                                        FolderBoundSettings(folder, BesideBoundMib, BesideFileKib));
        for (; number <= BesideMessages * (run + 1) / runs; ++number) {
            ASSERT_EQ(ZORV_AddUserMessageToLog(BesideLine(tag, number).c_str()), ZORV_ResultCode_Success);
        }
    }
}

class LogFolderBesideTest : public ::testing::TestWithParam<BesideForm> {
protected:
    void TearDown() override {
        // Immutable files would outlive the temporary home.
        for (const auto& path : immutable_) {
            SetImmutable(path, false);
        }
    }

    static bool SetImmutable(const fs::path& path, bool immutable) {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(descriptor);
        return done;
    }

    // Fills the folder with the form's entries of 1 KiB; a reason to skip
    // when they cannot be made here.
    std::string MakeEntries(const fs::path& folder, const BesideForm& form) {
        const std::string kib(1023, '\n');
        for (int number = 1; number <= form.entries; ++number) {
            const fs::path path =
                folder / (form.foreign == Foreign::OtherNames ? "other-" + std::to_string(number) + ".txt"
                                                              : "2020-01-01_" + std::to_string(number) + ".json");
            std::ofstream(path, std::ios::binary) << kib << '\n';
            if (form.foreign == Foreign::AnotherUsers && ::chown(path.c_str(), 65534, 65534) != 0) {
                return "cannot give a file to another user (needs root)";
            }
            if (form.foreign == Foreign::Immutable) {
                if (!SetImmutable(path, true)) {
                    return "cannot make a file immutable here (needs root and a file system that has the flag)";
                }
                immutable_.push_back(path);
            }
        }
        return "";
    }

    std::vector<fs::path> immutable_;
};

// Four applications share a folder at its bound (1 MiB, files of 16 KiB)
// beside thousands of entries the bound does not count. Each logger knew
// only the files its last listing found and those it made or met since,
// and listed again only after one file of its own per sixteen such
// entries: once the files it listed were gone, it removed its own newest
// archives while the others' older ones stayed, and each application lost
// lines from the middle of those kept.
TEST_P(LogFolderBesideTest, EveryApplicationKeepsItsNewestLinesWithinTheSum) {
    const BesideForm& form = GetParam();
    Testing::TemporaryHome home;
    const fs::path folder = home.Path() / "Logs";
    fs::create_directories(folder);
    if (const std::string skip = MakeEntries(folder, form); !skip.empty()) {
        GTEST_SKIP() << skip;
    }
    std::atomic<bool> done{false};
    std::int64_t worst = std::numeric_limits<std::int64_t>::min();
    std::map<std::string, std::uint64_t> worstFiles;
    std::thread sampler([&] {
        FolderMoments folderMoments(folder);
        std::map<std::string, std::uint64_t> files;
        while (!done.load()) {
            if (!folderMoments.Sample(files)) {
                continue;
            }
            // Only the library's files of today count: the others' stay.
            std::erase_if(files, [](const auto& file) {
                return file.first.rfind(Testing::TodaysLogFileDate(), 0) != 0;
            });
            std::uint64_t bytes = 0;
            for (const auto& [name, size] : files) {
                bytes += size;
            }
            const auto past = static_cast<std::int64_t>(bytes) -
                              static_cast<std::int64_t>(
                                  FolderSumAt(files, BesideBoundMib, BesideFileKib, BesideApplications));
            if (past > worst) {
                worst = past;
                worstFiles = files;
            }
        }
    });
    std::vector<std::thread> children;
    for (int child = 0; child < BesideApplications; ++child) {
        children.emplace_back([&, child] {
            EXPECT_EQ(Testing::RunTestChild("LogFolderBesideChild.Logs", FolderChildMark, std::chrono::seconds(300),
                                            {std::string(FolderChildFolder) + "=" + folder.string(),
                                             std::string(BesideChildTag) + "=T" + std::to_string(child),
                                             std::string(BesideChildInterval) + "=" + std::to_string(form.interval),
                                             std::string(BesideChildRestarts) + "=" + std::to_string(form.restarts)}),
                      0);
        });
    }
    for (auto& child : children) {
        child.join();
    }
    done = true;
    sampler.join();

    // What is left of each application's lines: its newest, without a gap.
    std::map<std::string, std::vector<int>> kept;
    const std::regex line(R"re("message": "(T\d) (\d+) x+")re");
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(Testing::TodaysLogFileDate(), 0) != 0 || !Logging::FileLogger::IsOwnLogFileName(name)) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::sregex_iterator found(text.begin(), text.end(), line), end; found != end; ++found) {
            kept[(*found)[1].str()].push_back(std::stoi((*found)[2].str()));
        }
    }
    for (int child = 0; child < BesideApplications; ++child) {
        const std::string tag = "T" + std::to_string(child);
        SCOPED_TRACE(tag);
        auto& numbers = kept[tag];
        // One that ended first may have lost all its lines, the oldest.
        if (numbers.empty()) {
            continue;
        }
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers.back(), BesideMessages) << "its newest lines are gone";
        std::vector<int> missing;
        for (std::size_t i = 1; i < numbers.size(); ++i) {
            for (int gap = numbers[i - 1] + 1; gap < numbers[i] && missing.size() < 8; ++gap) {
                missing.push_back(gap);
            }
        }
        EXPECT_TRUE(missing.empty()) << "lines gone from the middle of those kept from " << numbers.front()
                                     << ", the first " << ::testing::PrintToString(missing);
    }
    std::uint64_t bytes = 0;
    for (const auto& [name, size] : worstFiles) {
        bytes += size;
    }
    EXPECT_LE(worst, 0) << "the library's files took " << bytes << " bytes, " << worst << " past the sum, in "
                        << worstFiles.size() << " files";
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LogFolderBesideTest,
    ::testing::Values(BesideForm{"OtherNames3000Interval0", Foreign::OtherNames, 3000, 0},
                      BesideForm{"OtherNames20000Interval0", Foreign::OtherNames, 20000, 0},
                      BesideForm{"OtherNames3000DefaultInterval", Foreign::OtherNames, 3000, 2000},
                      BesideForm{"AnotherUsers3000Interval0", Foreign::AnotherUsers, 3000, 0},
                      BesideForm{"AnotherUsers3000DefaultInterval", Foreign::AnotherUsers, 3000, 2000},
                      BesideForm{"Immutable3000Interval0", Foreign::Immutable, 3000, 0},
                      BesideForm{"Immutable3000DefaultInterval", Foreign::Immutable, 3000, 2000},
                      // Alone in the folder, each application restarting.
                      BesideForm{"RestartsInterval0", Foreign::OtherNames, 0, 0, 3},
                      BesideForm{"RestartsDefaultInterval", Foreign::OtherNames, 0, 2000, 3}),
    [](const auto& form) { return std::string(form.param.name); });

// ---- The folder's path re-pointed ----

constexpr char RepointChildReady[] = "ZORV_LOG_REPOINT_READY";
constexpr char RepointTarget[] = "logs.real1";
// Lines before the link is re-pointed (a few archives in the first folder)
// and after it (each child's some 1.2 MiB, past the bound).
constexpr int RepointLinesBefore = 200;
constexpr int RepointLinesAfter = 4000;
constexpr int RepointOldArchives = 64;

// One application: logs at interval 0 into the folder named in its
// environment (a link), says so once it has logged its first lines, waits
// until the link leads to the other folder, and logs the rest. Run by
// itself it does nothing.
TEST(LogFolderRepointedChild, Logs) {
    const char* folder = std::getenv(FolderChildFolder);
    const char* tag = std::getenv(BesideChildTag);
    const char* ready = std::getenv(RepointChildReady);
    if (std::getenv(FolderChildMark) == nullptr || folder == nullptr || tag == nullptr || ready == nullptr) {
        GTEST_SKIP() << "the child of the re-pointed log folder test; does nothing by itself";
    }
    Testing::StartedLibrary library("", 0, FolderBoundSettings(folder, BesideBoundMib, BesideFileKib));
    int number = 1;
    for (; number <= RepointLinesBefore; ++number) {
        ASSERT_EQ(ZORV_AddUserMessageToLog(BesideLine(tag, number).c_str()), ZORV_ResultCode_Success);
    }
    std::ofstream{ready};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    std::error_code error;
    while (fs::canonical(folder, error).filename() != RepointTarget) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the link was never re-pointed";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (; number <= RepointLinesBefore + RepointLinesAfter; ++number) {
        ASSERT_EQ(ZORV_AddUserMessageToLog(BesideLine(tag, number).c_str()), ZORV_ResultCode_Success);
    }
}

// The log folder is a link (logs -> logs.real0, as where logs live on
// another disk), shared by two applications; while they log, it is
// re-pointed at once (a new link renamed over it) to logs.real1, which
// holds a bound's worth of archives of four days ago. Both folders hold
// thousands of other names. The watch held the first folder and reported
// nothing, and the loggers listed the new one only once their own files
// passed a sixteenth of those names: the folder passed the sum, and the old
// archives stayed while newer lines went. Now each logger finds its path
// leading elsewhere at its next archive and lists and watches it anew.
TEST(LogFolderRepointedTest, TheNewFolderKeepsTheOrderAndTheSum) {
    Testing::TemporaryHome home;
    const fs::path link = home.Path() / "logs";
    const fs::path first = home.Path() / "logs.real0";
    const fs::path second = home.Path() / RepointTarget;
    const std::string kib(1023, '\n');
    for (const auto& folder : {first, second}) {
        fs::create_directories(folder);
        for (int number = 1; number <= 3000; ++number) {
            std::ofstream(folder / ("other-" + std::to_string(number) + ".txt"), std::ios::binary) << kib << '\n';
        }
    }
    const auto fourDaysAgo = std::chrono::system_clock::now() - std::chrono::hours(96);
    const std::time_t then = std::chrono::system_clock::to_time_t(fourDaysAgo);
    std::tm local{};
    localtime_r(&then, &local);
    char date[11] = {};
    std::strftime(date, sizeof date, "%F", &local);
    const std::string archive((BesideFileKib << 10) - 1, 'o');
    for (int number = 1; number <= RepointOldArchives; ++number) {
        const fs::path path = second / (std::string(date) + "_" + std::to_string(number) + ".json");
        std::ofstream(path, std::ios::binary) << archive << '\n';
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(96) +
                                      std::chrono::seconds(number));
    }
    fs::create_directory_symlink(first.filename(), link);

    std::atomic<bool> done{false};
    std::int64_t worst = std::numeric_limits<std::int64_t>::min();
    std::map<std::string, std::uint64_t> worstFiles;
    std::thread sampler([&] {
        FolderMoments folderMoments(second);
        std::map<std::string, std::uint64_t> files;
        while (!done.load()) {
            if (!folderMoments.Sample(files)) {
                continue;
            }
            std::uint64_t bytes = 0;
            for (const auto& [name, size] : files) {
                bytes += size;
            }
            const auto past = static_cast<std::int64_t>(bytes) -
                              static_cast<std::int64_t>(FolderSumAt(files, BesideBoundMib, BesideFileKib, 2));
            if (past > worst) {
                worst = past;
                worstFiles = files;
            }
        }
    });
    std::vector<std::thread> children;
    for (int child = 0; child < 2; ++child) {
        children.emplace_back([&, child] {
            const std::string tag = "T" + std::to_string(child);
            EXPECT_EQ(Testing::RunTestChild("LogFolderRepointedChild.Logs", FolderChildMark, std::chrono::seconds(600),
                                            {std::string(FolderChildFolder) + "=" + link.string(),
                                             std::string(BesideChildTag) + "=" + tag,
                                             std::string(RepointChildReady) + "=" + (home.Path() / tag).string()}),
                      0);
        });
    }
    // Once both have logged into the first folder (and watch it).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!(fs::exists(home.Path() / "T0") && fs::exists(home.Path() / "T1")) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(fs::exists(home.Path() / "T0") && fs::exists(home.Path() / "T1")) << "the applications never logged";
    fs::create_directory_symlink(second.filename(), home.Path() / "logs.new");
    fs::rename(home.Path() / "logs.new", link);
    for (auto& child : children) {
        child.join();
    }
    done = true;
    sampler.join();

    // The oldest went first: every archive of four days ago before any of
    // today's lines, of which the applications wrote well past the bound.
    std::map<std::string, std::vector<int>> kept;
    const std::regex line(R"re("message": "(T\d) (\d+) x+")re");
    for (const auto& entry : fs::directory_iterator(second)) {
        const std::string name = entry.path().filename().string();
        if (!Logging::FileLogger::IsOwnLogFileName(name)) {
            continue;
        }
        EXPECT_EQ(name.rfind(date, 0), std::string::npos) << name << " of four days ago stayed";
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::sregex_iterator found(text.begin(), text.end(), line), end; found != end; ++found) {
            kept[(*found)[1].str()].push_back(std::stoi((*found)[2].str()));
        }
    }
    // An application that ended well before the other may have had all its
    // lines removed as the older ones; whatever is left of each is its newest.
    ASSERT_FALSE(kept.empty()) << "no application's lines are left";
    for (const std::string tag : {"T0", "T1"}) {
        SCOPED_TRACE(tag);
        auto& numbers = kept[tag];
        if (numbers.empty()) {
            continue;
        }
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers.back(), RepointLinesBefore + RepointLinesAfter) << "its newest lines are gone";
        EXPECT_EQ(numbers.back() - numbers.front() + 1, static_cast<int>(numbers.size()))
            << "lines gone from the middle of those kept from " << numbers.front();
    }
    std::uint64_t bytes = 0;
    for (const auto& [name, size] : worstFiles) {
        bytes += size;
    }
    EXPECT_LE(worst, 0) << "the library's files took " << bytes << " bytes, " << worst << " past the sum, in "
                        << worstFiles.size() << " files";
}

}  // namespace
}  // namespace Corvelin::MotionControl
