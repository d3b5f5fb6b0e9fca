// The README's sum for a shared log folder, through the C interface: two
// applications writing one folder well past its bound keep it, at every
// moment, within the bound plus today's day file plus one more file each.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "logging/filelogger.h"
#include "support/logfilemessages.h"
#include "support/startedlibrary.h"
#include "support/testchild.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {

namespace fs = std::filesystem;

constexpr char SumChildMark[] = "ZORV_LOG_SUM_CHILD";
constexpr char SumChildFolder[] = "ZORV_LOG_SUM_FOLDER";
constexpr char SumChildInterval[] = "ZORV_LOG_SUM_INTERVAL";
constexpr std::uint64_t BoundMib = 2;
constexpr std::uint64_t FileKib = 16;
// Each child's lines take some five times the bound.
constexpr int SumMessages = 20000;

// One application: logs its messages into the folder named in its
// environment, at the interval named there. Run by itself it does nothing.
TEST(LogFolderSumChild, Logs) {
    const char* folder = std::getenv(SumChildFolder);
    const char* interval = std::getenv(SumChildInterval);
    if (std::getenv(SumChildMark) == nullptr || folder == nullptr || interval == nullptr) {
        GTEST_SKIP() << "the child of the log folder sum test; does nothing by itself";
    }
    Testing::StartedLibrary library("", std::atoi(interval),
                                    "\"logging.fileOutput.maxFolderSize\": " + std::to_string(BoundMib) +
                                        ", \"logging.fileOutput.maxFileSize\": " + std::to_string(FileKib) +
                                        ", \"logging.fileOutput.directory\": \"" + folder + "\"");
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
    std::uint64_t most = 0;
    std::thread sampler([&] {
        while (!done.load()) {
            most = std::max(most, Testing::OwnLogFileBytes(folder));
        }
    });
    std::vector<std::thread> children;
    for (int child = 0; child < 2; ++child) {
        children.emplace_back([&] {
            EXPECT_EQ(Testing::RunTestChild("LogFolderSumChild.Logs", SumChildMark, std::chrono::seconds(300),
                                            {std::string(SumChildFolder) + "=" + folder.string(),
                                             std::string(SumChildInterval) + "=" + std::to_string(GetParam())}),
                      0);
        });
    }
    for (auto& child : children) {
        child.join();
    }
    done = true;
    sampler.join();

    // The bound, today's day file and one more file for each application,
    // plus a sixteenth of the bound for the other application (what it may
    // add between two listings while this one is held up); and one more
    // file, as a listing made while a file is renamed may show it under
    // both names.
    constexpr std::uint64_t File = FileKib << 10;
    constexpr std::uint64_t Allowed = (BoundMib << 20) + (BoundMib << 20) / 16 + (1 + 2 + 1) * File;
    EXPECT_LE(most, Allowed) << "at most the library's files took " << most << " bytes, "
                             << (most - (BoundMib << 20)) / File << " files past the bound";
    EXPECT_GT(Testing::OwnLogFileBytes(folder), (BoundMib << 20) - 2 * File) << "more was removed than the bound asks";
}

INSTANTIATE_TEST_SUITE_P(Intervals, LogFolderSumTest, ::testing::Values(0, 10),
                         [](const auto& interval) { return "Interval" + std::to_string(interval.param); });

}  // namespace
}  // namespace Corvelin::MotionControl
