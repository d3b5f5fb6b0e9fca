// A process that loads the shared library, has a callback close its own
// device on the connection's reader thread, shuts the library down and
// unloads it (dlclose), over and over, ends normally: nothing of the
// library runs once ZORV_Shutdown has returned.
//
// The process is this program run again (fork and exec) with only
// UnloadAfterShutdownChild.Run selected; run by itself, that test does
// nothing.
#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/loopbackcontroller.h"
#include "support/signal.h"
#include "zorv_qv_native.h"

extern char** environ;

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace unloadaftershutdown {

using namespace std::chrono_literals;

constexpr char ChildMark[] = "ZORV_UNLOAD_AFTER_SHUTDOWN_CHILD";

// The child's exit status (128 + signal when killed by one), or -1 when it
// did not end within `limit` (it is then killed).
int RunChild(std::chrono::seconds limit) {
    std::vector<std::string> environment;
    // Under AddressSanitizer the child's exit skips the leak check: each
    // load leaves the library's deliberately leaked process-wide objects
    // behind, and checking a process that loaded it many times takes minutes.
    std::string sanitizerOptions = "ASAN_OPTIONS=detect_leaks=0";
    // Without the parent's test-runner settings: a shard would hold no test.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "ASAN_OPTIONS=", 13) == 0) {
            sanitizerOptions = std::string(*entry) + ":detect_leaks=0";
        } else if (std::strncmp(*entry, "GTEST_", 6) != 0) {
            environment.emplace_back(*entry);
        }
    }
    environment.push_back(sanitizerOptions);
    environment.push_back(std::string(ChildMark) + "=1");
    std::vector<char*> envp;
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=UnloadAfterShutdownChild.Run";
    char* argv[] = {program.data(), filter.data(), nullptr};
    pid_t pid = -1;
    if (const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()); error != 0) {
        ADD_FAILURE() << "cannot start the child: " << std::strerror(error);
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(UnloadAfterShutdown, AProcessThatUnloadsTheLibraryAfterTheShutdownEndsNormally) {
    constexpr int Children = 3;
    for (int child = 0; child < Children; ++child) {
        EXPECT_EQ(RunChild(120s), 0) << "child " << child;
    }
}

// The library as loaded by the child, and the device its callback closes.
struct Loaded {
    decltype(&ZORV_Startup) startup = nullptr;
    decltype(&ZORV_Shutdown) shutdown = nullptr;
    decltype(&ZORV_Open) open = nullptr;
    decltype(&ZORV_Close) close = nullptr;
    decltype(&ZORV_RegisterNotificationHandler) registerNotificationHandler = nullptr;
};

Loaded g_loaded;
std::atomic<std::uint32_t> g_device{0};
std::atomic<Testing::Signal*> g_closed{nullptr};

void CloseOwnDeviceOnStreamError(const ZORV_Notification* notification, unsigned /*userData*/) {
    if (notification->id != ZORV_NotificationId_DataStreamError) {
        return;
    }
    if (const std::uint32_t handle = g_device.exchange(0); handle != 0) {
        EXPECT_EQ(g_loaded.close(handle), ZORV_ResultCode_Success);
        g_closed.load()->Set();
    }
}

template <typename Function>
void Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    ASSERT_NE(function, nullptr) << name;
}

// The child of AProcessThatUnloadsTheLibraryAfterTheShutdownEndsNormally.
TEST(UnloadAfterShutdownChild, Run) {
    if (std::getenv(ChildMark) == nullptr) {
        GTEST_SKIP() << "the child of the unload test; does nothing by itself";
    }
    constexpr int Cycles = 15;
    Testing::LoopbackController controller;
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        SCOPED_TRACE(cycle);
        void* library = ::dlopen(ZORV_SHARED_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << ::dlerror();
        Find(library, "ZORV_Startup", g_loaded.startup);
        Find(library, "ZORV_Shutdown", g_loaded.shutdown);
        Find(library, "ZORV_Open", g_loaded.open);
        Find(library, "ZORV_Close", g_loaded.close);
        Find(library, "ZORV_RegisterNotificationHandler", g_loaded.registerNotificationHandler);
        ASSERT_EQ(g_loaded.startup(R"({"logging.consoleOutput.level": "None"})"), ZORV_ResultCode_Success);

        Testing::Signal closed;
        g_closed = &closed;
        std::uint32_t handle = 0;
        ASSERT_EQ(g_loaded.open("", controller.Endpoint().c_str(), ZORV_OperatingMode_Default, &handle),
                  ZORV_ResultCode_Success);
        g_device = handle;
        ASSERT_EQ(g_loaded.registerNotificationHandler(handle, &CloseOwnDeviceOnStreamError, 0),
                  ZORV_ResultCode_Success);
        ASSERT_TRUE(controller.WaitForConnections(static_cast<std::size_t>(cycle) + 1, 10s));
        controller.CloseConnections();
        ASSERT_TRUE(closed.WaitFor(20s)) << "the callback's close never came";

        EXPECT_EQ(g_loaded.shutdown(), ZORV_ResultCode_Success);
        g_closed = nullptr;
        ASSERT_EQ(::dlclose(library), 0) << ::dlerror();
    }
}

}  // namespace unloadaftershutdown
}  // namespace
}  // namespace Corvelin::MotionControl
