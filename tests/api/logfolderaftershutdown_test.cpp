// Through the C interface: once ZORV_Shutdown has returned, nothing of the
// file logger's stays open (its folder's watch, a descriptor), however many
// times the library is started and shut down.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "support/startedlibrary.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace logfolderaftershutdown {

namespace fs = std::filesystem;

std::size_t EntryCount(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

// Whether a descriptor of this process watches `folder` (inotify): its
// watches are listed in the descriptor's fdinfo by the folder's inode.
bool WatchedByThisProcess(const fs::path& folder) {
    struct stat status{};
    if (::stat(folder.c_str(), &status) != 0) {
        return false;
    }
    std::ostringstream inode;
    inode << "ino:" << std::hex << status.st_ino << ' ';
    for (const auto& entry : fs::directory_iterator("/proc/self/fdinfo")) {
        std::ifstream file(entry.path());
        const std::string info{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (info.find("inotify wd:") != std::string::npos && info.find(inode.str()) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The file logger watches its folder once it has written there; the watch
// stayed open after the shutdown until the next start.
TEST(LogFolderAfterShutdownTest, StartAndShutdownCyclesLeaveNoDescriptor) {
    std::size_t descriptors = 0;
    for (int cycle = 0; cycle < 20; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        // In turn at interval 0 (each line written as it is logged) and
        // through the logging worker's queue.
        Testing::StartedLibrary library("", cycle % 2 == 0 ? 0 : 10);
        ASSERT_TRUE(library.IsStarted());
        const fs::path folder = library.home.Path() / "Corvelin" / "QV" / "Logs";
        ASSERT_EQ(ZORV_AddUserMessageToLog("a line for the file"), ZORV_ResultCode_Success);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!WatchedByThisProcess(folder) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(WatchedByThisProcess(folder)) << "the folder was never watched: the test shows nothing";
        library.ShutDown();
        EXPECT_FALSE(WatchedByThisProcess(folder)) << "the folder is still watched after the shutdown";
        // From the first shutdown on (which may leave what lives for the
        // whole process), every shutdown leaves as many descriptors.
        const std::size_t now = EntryCount("/proc/self/fd");
        if (cycle == 0) {
            descriptors = now;
        }
        EXPECT_EQ(now, descriptors) << "descriptors left after the first shutdown: " << descriptors;
    }
}

}  // namespace logfolderaftershutdown
}  // namespace
}  // namespace Corvelin::MotionControl
