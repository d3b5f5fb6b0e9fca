// Through the C interface, with a DC servo open over loopback TCP and one
// behind a pseudo-terminal: a child made by fork() (as an application forks
// to exec another program) ends promptly, by exit() or by ZORV_Shutdown,
// sends nothing on the parent's connections and leaves its port settings
// alone; the parent's devices go on working.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/scriptedcontroller.h"
#include "support/scripteddcservo.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"
#include "zorv_qv_native.h"

namespace {
// Set in the child only: its heap is the parent's, whose threads (and what
// only they point to) it does not have, so a leak check there would report
// the parent's live objects.
std::atomic<bool> g_inForkedChild{false};
}  // namespace

extern "C" int __lsan_is_turned_off();
extern "C" int __lsan_is_turned_off() { return g_inForkedChild.load() ? 1 : 0; }

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace forkedchild {

using namespace std::chrono_literals;

// A child that has not ended by then hangs.
constexpr auto ChildPatience = 60s;
constexpr int Children = 5;

enum class ChildEnd { Exit, ShutdownThenExit };

void PrintTo(ChildEnd end, std::ostream* out) { *out << (end == ChildEnd::Exit ? "exit()" : "ZORV_Shutdown, _exit"); }

// The codes the child ends with when it finds a fault itself.
constexpr int ShutdownFailed = 3;

[[noreturn]] void RunChild(ChildEnd end) {
    g_inForkedChild = true;
    if (end == ChildEnd::Exit) {
        // As a child whose exec failed: static destruction and the
        // library's unload run.
        std::exit(0);
    }
    const ZORV_ResultCode shutdown = ZORV_Shutdown();
    // Refused in a child of a started library, so it never builds a second
    // library beside the parent's.
    const bool startRefused = ZORV_Startup(nullptr) == ZORV_ResultCode_Fail;
    _exit(shutdown != ZORV_ResultCode_Success ? ShutdownFailed : startRefused ? 0 : 4);
}

// The child's exit status, or -1 (having killed it) when it hangs.
int WaitForChild(pid_t child) {
    const auto deadline = std::chrono::steady_clock::now() + ChildPatience;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        }
        if (ended == -1) {
            return -2;
        }
        std::this_thread::sleep_for(10ms);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

// Messages only a shutting-down device sends: disconnect and stop updates.
std::size_t GoodbyesIn(const std::vector<Testing::Bytes>& requests, std::size_t from) {
    std::size_t goodbyes = 0;
    for (std::size_t index = from; index < requests.size(); ++index) {
        const Testing::Bytes& request = requests[index];
        if (request.size() < 2) {
            continue;
        }
        const unsigned id = std::to_integer<unsigned>(request[0]) | std::to_integer<unsigned>(request[1]) << 8;
        goodbyes += id == 0x0002 || id == 0x0012;
    }
    return goodbyes;
}

// Whether the host's open port still keeps others out: the open itself is
// refused (exclusive mode, for a user without the right to pass it) or its
// lock is held.
bool PortStillLocked(const std::string& path) {
    const int handle = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle == -1) {
        return errno == EBUSY;
    }
    const bool locked = flock(handle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!locked) {
        flock(handle, LOCK_UN);
    }
    close(handle);
    return locked;
}

class ForkedChildTest : public testing::TestWithParam<ChildEnd> {};

TEST_P(ForkedChildTest, EndsAtOnceAndLeavesTheParentsDevicesAlone) {
    Testing::PseudoTerminalLink serialLink;
    if (!serialLink.IsAvailable()) {
        GTEST_SKIP() << serialLink.GetErrorText();
    }
    Testing::LoopbackLink tcpLink;
    Testing::ScriptedController overTcp(tcpLink, 0x50);
    Testing::ScriptedController overSerial(serialLink, 0x50);
    Testing::DcServoScript servo;
    servo.serialNumber = 27000001;
    Testing::ScriptDcServo(overTcp, servo);
    servo.serialNumber = 27000002;
    Testing::ScriptDcServo(overSerial, servo);

    Testing::StartedLibrary library(tcpLink.Endpoint() + "," + serialLink.GetPortPath());
    ASSERT_TRUE(library.IsStarted());
    std::uint32_t tcpDevice = 0;
    std::uint32_t serialDevice = 0;
    ASSERT_EQ(ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &tcpDevice), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Open("27000002", "", ZORV_OperatingMode_Default, &serialDevice), ZORV_ResultCode_Success);
    // The discovery probe's goodbye and the end of its connection, over TCP
    // on a connection of its own, may come after the opens: taken before
    // the counts below.
    ASSERT_TRUE(overTcp.WaitForRequest("02 00 00 00 50 01", 60s));
    ASSERT_TRUE(tcpLink.Controller().WaitForPeerClosed(1, 60s));
    termios settingsBefore{};
    ASSERT_TRUE(serialLink.GetSettings(settingsBefore));
    ASSERT_TRUE(PortStillLocked(serialLink.GetPortPath()));
    const std::size_t connections = tcpLink.Controller().ConnectionCount();
    const std::size_t peerClosed = tcpLink.Controller().PeerClosedCount();

    for (int round = 0; round < Children; ++round) {
        SCOPED_TRACE(round);
        const std::size_t tcpRequests = overTcp.Requests().size();
        const std::size_t serialRequests = overSerial.Requests().size();
        // Nothing buffered is written twice, by the child as well.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_NE(child, -1) << std::strerror(errno);
        if (child == 0) {
            RunChild(GetParam());
        }
        const int status = WaitForChild(child);
        ASSERT_NE(status, -1) << "the child hangs";
        ASSERT_EQ(status, 0) << "3: ZORV_Shutdown failed, 4: ZORV_Startup not refused, above 128: a signal";

        // The parent's devices answer as before, on the same connections.
        EXPECT_EQ(ZORV_RequestStatus(tcpDevice, 5000), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_RequestStatus(serialDevice, 5000), ZORV_ResultCode_Success);
        EXPECT_EQ(GoodbyesIn(overTcp.Requests(), tcpRequests), 0u);
        EXPECT_EQ(GoodbyesIn(overSerial.Requests(), serialRequests), 0u);
        EXPECT_EQ(tcpLink.Controller().PeerClosedCount(), peerClosed);
        EXPECT_EQ(tcpLink.Controller().ConnectionCount(), connections);
        termios settings{};
        ASSERT_TRUE(serialLink.GetSettings(settings));
        EXPECT_EQ(std::memcmp(&settings, &settingsBefore, sizeof(settings)), 0) << "the port's settings changed";
        EXPECT_TRUE(PortStillLocked(serialLink.GetPortPath()));
    }
    EXPECT_EQ(ZORV_Close(serialDevice), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(tcpDevice), ZORV_ResultCode_Success);
}

INSTANTIATE_TEST_SUITE_P(Ends, ForkedChildTest, testing::Values(ChildEnd::Exit, ChildEnd::ShutdownThenExit),
                         [](const testing::TestParamInfo<ChildEnd>& each) {
                             return std::string(each.param == ChildEnd::Exit ? "ByExit" : "ByShutdown");
                         });

}  // namespace forkedchild
}  // namespace
}  // namespace Corvelin::MotionControl
