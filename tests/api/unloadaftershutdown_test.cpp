// A process that loads the shared library, has a callback close its own
// device on the connection's reader thread, shuts the library down and
// unloads it (dlclose), over and over, ends normally: nothing of the
// library runs once ZORV_Shutdown has returned.
//
// The process is this program run again (Testing::RunTestChild) with only
// UnloadAfterShutdownChild.Run selected; run by itself, that test does
// nothing.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>

#include "support/loopbackcontroller.h"
#include "support/signal.h"
#include "support/testchild.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace unloadaftershutdown {

using namespace std::chrono_literals;

constexpr char ChildMark[] = "ZORV_UNLOAD_AFTER_SHUTDOWN_CHILD";

// The child's exit status, or -1 when it did not end within `limit`.
int RunChild(std::chrono::seconds limit) {
    // Under AddressSanitizer the child's exit skips the leak check: each
    // load leaves the library's deliberately leaked process-wide objects
    // behind, and checking a process that loaded it many times takes minutes.
    const char* const inherited = std::getenv("ASAN_OPTIONS");
    const std::string sanitizerOptions =
        std::string("ASAN_OPTIONS=") + (inherited != nullptr ? std::string(inherited) + ":" : "") + "detect_leaks=0";
    return Testing::RunTestChild("UnloadAfterShutdownChild.Run", ChildMark, limit, {sanitizerOptions});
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
        ASSERT_TRUE(controller.WaitForConnections(static_cast<std::size_t>(cycle) + 1, 60s));
        controller.CloseConnections();
        ASSERT_TRUE(closed.WaitFor(60s)) << "the callback's close never came";

        EXPECT_EQ(g_loaded.shutdown(), ZORV_ResultCode_Success);
        g_closed = nullptr;
        ASSERT_EQ(::dlclose(library), 0) << ::dlerror();
    }
}

}  // namespace unloadaftershutdown
}  // namespace
}  // namespace Corvelin::MotionControl
