// Logging at its folder's bound, through the C interface: applications
// polling a simulated servo's cached position beside thousands of small
// archives, the folder at its bound from the start, archive and shut down
// without a look at the whole folder for every archive, alone and sharing
// the folder. The folder's listings and the archives made are seen from
// outside, as the kernel reports them (inotify), so the check is a count,
// not a time.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "logging/filelogger.h"
#include "support/logfilemessages.h"
#include "support/openedsimulation.h"
#include "support/testchild.h"
#include "support/testenvironment.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {

namespace fs = std::filesystem;

constexpr char AtBoundChildMark[] = "ZORV_LOG_BOUND_CHILD";
constexpr char AtBoundChildFolder[] = "ZORV_LOG_BOUND_FOLDER";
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
    const char* folder = std::getenv(AtBoundChildFolder);
    if (std::getenv(AtBoundChildMark) == nullptr || folder == nullptr) {
        GTEST_SKIP() << "the child of the log folder bound test; does nothing by itself";
    }
    Testing::OpenedSimulation servo("", 2000,
                                    "\"logging.fileOutput.maxFolderSize\": " + std::to_string(AtBoundMib) +
                                        ", \"logging.fileOutput.maxFileSize\": " + std::to_string(AtBoundFileKib) +
                                        ", \"logging.fileOutput.directory\": \"" + folder + "\"");
    ASSERT_NO_FATAL_FAILURE(
        servo.Open(R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})", "27000001"));
    for (int poll = 0; poll < AtBoundPolls; ++poll) {
        ZORV_StatusItem position{};
        ASSERT_EQ(ZORV_GetStatusItem(servo.handle, ZORV_StatusItemId_Position, &position), ZORV_ResultCode_Success);
    }
    servo.LeaveSimulationsToShutdown();
}

// What the kernel reports of the folder while the applications run: the
// times the folder itself was opened (each listing opens it) and the
// archives made (an archive name renamed or linked into it).
class FolderWatch {
public:
    explicit FolderWatch(const fs::path& folder)
        : events_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)), stop_(::eventfd(0, EFD_CLOEXEC)) {
        if (events_ < 0 || stop_ < 0 ||
            ::inotify_add_watch(events_, folder.c_str(), IN_OPEN | IN_MOVED_TO | IN_CREATE) < 0) {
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
                const std::string name = event->len > 0 ? std::string(event->name) : std::string();
                if ((event->mask & IN_OPEN) != 0 && name.empty()) {
                    ++listings;
                } else if ((event->mask & (IN_MOVED_TO | IN_CREATE)) != 0 && name.find('_') != std::string::npos &&
                           Logging::FileLogger::IsOwnLogFileName(name)) {
                    ++archives;
                }
            }
        }
    }

    const int events_;
    const int stop_;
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
            EXPECT_EQ(Testing::RunTestChild("LogFolderAtBoundChild.PollsAndShutsDown", AtBoundChildMark,
                                            std::chrono::seconds(600),
                                            {std::string(AtBoundChildFolder) + "=" + folder.string()}),
                      0);
        });
    }
    for (auto& child : children) {
        child.join();
    }
    watch.Stop();

    ASSERT_FALSE(watch.overflowed) << "the kernel dropped events";
    // Each application archived its thousands of lines at the bound.
    EXPECT_GE(watch.archives, applications * Archives / 2);
    // A few listings each at the start (the bound, the first free archive
    // number, retention), then one per sixteenth of the bound it archives:
    // far fewer than the archives.
    EXPECT_LE(watch.listings, watch.archives / 16 + 8 * applications)
        << watch.listings << " listings for " << watch.archives << " archives";
    // Within the bound, today's day file and one more file for each
    // application, plus a sixteenth of the bound for each of the others;
    // and no more removed than the bound asks.
    constexpr std::uint64_t File = AtBoundFileKib << 10;
    const std::uint64_t allowed = (AtBoundMib << 20) +
                                  static_cast<std::uint64_t>(applications - 1) * (AtBoundMib << 20) / 16 +
                                  static_cast<std::uint64_t>(1 + applications + 1) * File;
    const std::uint64_t left = Testing::OwnLogFileBytes(folder);
    EXPECT_LE(left, allowed);
    EXPECT_GT(left, (AtBoundMib << 20) - 2 * File);
}

INSTANTIATE_TEST_SUITE_P(Applications, LogFolderAtBoundTest, ::testing::Values(1, 4),
                         [](const auto& applications) { return "Sharing" + std::to_string(applications.param); });

}  // namespace
}  // namespace Corvelin::MotionControl
