// Through the C interface, with a stepper on loopback TCP and one behind a
// pseudo-terminal: a process that stalls (stopped as by Ctrl-Z, a debugger's
// breakpoint or a paused virtual machine) while a status is half read loses
// none of the statuses its controller wrote meanwhile, however long the
// stall, and its stream goes on delivering after six such stalls.
//
// The process that uses the library is this program run again
// (Testing::StartTestChild) with only StalledProcessChild.Run selected; run by
// itself, that test does nothing. It reports each status it is delivered
// through a pipe; the test stops and continues it (SIGSTOP, SIGCONT) while
// the controller writes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/scriptedstepper.h"
#include "support/signal.h"
#include "support/startedlibrary.h"
#include "support/testchild.h"
#include "support/wiredstepper.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace stalledprocess {

using namespace std::chrono_literals;

constexpr char ChildMark[] = "ZORV_STALLED_PROCESS_CHILD";
constexpr char DeviceVariable[] = "ZORV_STALLED_PROCESS_DEVICE";
constexpr char TransportVariable[] = "ZORV_STALLED_PROCESS_TRANSPORT";
// The descriptor the child reports on, and the number of its last status.
constexpr char ReportVariable[] = "ZORV_STALLED_PROCESS_REPORT";
constexpr char LastVariable[] = "ZORV_STALLED_PROCESS_LAST";

constexpr std::uint32_t SerialNumber = 40000133;
// Reported by the child once its packet callback is registered.
constexpr std::int32_t Ready = -1;
constexpr int Stalls = 6;
// Whole statuses written during each stall, after the rest of the half one.
constexpr int WrittenDuringStall = 9;
// Written at once after the last stall.
constexpr int Closing = 200;
// Longer than the library's 2.5 s inactivity window, which the process's
// clock counts on through the stall.
constexpr auto Stall = 3s;
// How long the process holds the half status before it is stopped: its
// reader has looked at the connection (found empty) meanwhile, as a process
// does that stalls at any moment, and the true silence stays well short of
// the window even when this test is slow to stop it.
constexpr auto HeldBeforeTheStall = 500ms;
// The library's inactivity window: a controller truly silent this long
// mid-packet may have its partial packet dropped.
constexpr auto Window = 2500ms;
// Guards only: each wait ends once what it waits for has come.
constexpr auto Patience = 60s;
constexpr auto ChildPatience = 600s;

// The child's side: every status number delivered goes down the pipe.
struct ChildState {
    int report = -1;
    std::int32_t last = 0;
    Testing::Signal done;
};
std::atomic<ChildState*> g_child{nullptr};

void Report(int handle, std::int32_t number) {
    // A pipe write of four bytes is whole or fails.
    [[maybe_unused]] const ssize_t written = ::write(handle, &number, sizeof(number));
}

void OnPacket(const unsigned char* packet, unsigned length, unsigned /*userData*/) {
    ChildState* const child = g_child.load();
    const std::int64_t number = Testing::StatusNumber(packet, length);
    if (child == nullptr || number < 0) {
        return;
    }
    Report(child->report, static_cast<std::int32_t>(number));
    if (number == child->last) {
        child->done.Set();
    }
}

TEST(StalledProcessChild, Run) {
    if (std::getenv(ChildMark) == nullptr) {
        GTEST_SKIP() << "the child of the stalled process test; does nothing by itself";
    }
    ChildState child;
    child.report = std::atoi(std::getenv(ReportVariable));
    child.last = static_cast<std::int32_t>(std::atol(std::getenv(LastVariable)));
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    std::uint32_t handle = 0;
    // No request of the library's own, so the controller writes nothing
    // but the test's bytes.
    ASSERT_EQ(ZORV_Open(std::getenv(DeviceVariable), std::getenv(TransportVariable),
                        ZORV_OperatingMode_ManualStatusPolling, &handle),
              ZORV_ResultCode_Success);
    g_child = &child;
    ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &OnPacket, 0), ZORV_ResultCode_Success);
    Report(child.report, Ready);
    // The test kills a child that outlives its own guard.
    EXPECT_TRUE(child.done.WaitFor(ChildPatience));
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    g_child = nullptr;
}

// The test's side of the pipe: the numbers in the order reported.
class Reports {
public:
    explicit Reports(int handle) : handle_(handle) {}

    // Reads until `number` has come, or Patience has passed.
    bool WaitFor(std::int32_t number) {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (!Seen(number)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (left <= 0ms) {
                return false;
            }
            pollfd readable{handle_, POLLIN, 0};
            if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            std::int32_t each = 0;
            if (::read(handle_, &each, sizeof(each)) != static_cast<ssize_t>(sizeof(each))) {
                return false;  // the child has ended
            }
            numbers.push_back(each);
        }
        return true;
    }

    std::vector<std::int32_t> numbers;

    // For a failure: how many were delivered, and the last few.
    std::string Delivered() const {
        std::string text = std::to_string(numbers.size()) + " reported, the last:";
        for (std::size_t index = numbers.size() > 12 ? numbers.size() - 12 : 0; index < numbers.size(); ++index) {
            text += " " + std::to_string(numbers[index]);
        }
        return text;
    }

private:
    bool Seen(std::int32_t number) const {
        return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
    }

    int handle_;
};

// Kills a child the test gave up on, continued first so that it dies.
struct EndChild {
    pid_t pid;
    bool waited = false;
    ~EndChild() {
        if (pid > 0 && !waited) {
            ::kill(pid, SIGKILL);
            ::kill(pid, SIGCONT);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }
};

testing::AssertionResult StopAndWaitStopped(pid_t pid) {
    if (::kill(pid, SIGSTOP) != 0) {
        return testing::AssertionFailure() << "SIGSTOP: " << std::strerror(errno);
    }
    int status = 0;
    if (::waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) {
        return testing::AssertionFailure() << "the child did not stop (status " << status << ")";
    }
    return testing::AssertionSuccess();
}

Testing::Bytes Statuses(std::int32_t first, int count) {
    Testing::Bytes bytes;
    for (int index = 0; index < count; ++index) {
        const Testing::Bytes status = Testing::StepperStatusPush(Testing::WiredStepper::Address, first + index, 0, 0);
        bytes.insert(bytes.end(), status.begin(), status.end());
    }
    return bytes;
}

class StalledProcessTest : public testing::TestWithParam<Testing::WiredStepper::Wire> {};

TEST_P(StalledProcessTest, LosesNoStatusWrittenWhileItWasStoppedHalfWayThroughOne) {
    Testing::WiredStepper stepper(GetParam(), SerialNumber);
    if (!stepper.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal";
    }
    int pipeHandles[2] = {-1, -1};
    // The read end is the test's alone; the write end goes to the child.
    ASSERT_EQ(::pipe2(pipeHandles, 0), 0) << std::strerror(errno);
    ASSERT_EQ(::fcntl(pipeHandles[0], F_SETFD, FD_CLOEXEC), 0);
    constexpr std::int32_t First = 1000;
    constexpr std::int32_t Last = First + Stalls * (2 + WrittenDuringStall) + Closing - 1;
    const pid_t pid = Testing::StartTestChild(
        "StalledProcessChild.Run", ChildMark,
        {std::string(DeviceVariable) + "=" + stepper.Device(), std::string(TransportVariable) + "=" + stepper.Transport(),
         std::string(ReportVariable) + "=" + std::to_string(pipeHandles[1]),
         std::string(LastVariable) + "=" + std::to_string(Last)});
    ::close(pipeHandles[1]);
    ASSERT_GT(pid, 0);
    EndChild endChild{pid};
    Reports reports(pipeHandles[0]);
    struct CloseAtEnd {
        int handle;
        ~CloseAtEnd() { ::close(handle); }
    } closeAtEnd{pipeHandles[0]};
    ASSERT_TRUE(reports.WaitFor(Ready)) << "the child did not open the device";

    std::int32_t next = First;
    for (int stall = 0; stall < Stalls; ++stall) {
        SCOPED_TRACE("stall " + std::to_string(stall));
        // A whole status, then the first bytes of the next: inside its
        // header, or inside its data, in turn.
        const std::int32_t whole = next++;
        const std::int32_t halved = next++;
        const Testing::Bytes second = Statuses(halved, 1);
        const std::size_t cut = stall % 2 == 0 ? 3 : 9;
        Testing::Bytes before = Statuses(whole, 1);
        before.insert(before.end(), second.begin(), second.begin() + static_cast<std::ptrdiff_t>(cut));
        const auto written = std::chrono::steady_clock::now();
        ASSERT_TRUE(stepper.Write(before));
        // The half status came with the whole one, in the same read (were
        // it read later, the stall would only come sooner in the stream).
        ASSERT_TRUE(reports.WaitFor(whole)) << "status " << whole << " was not delivered; " << reports.Delivered();
        std::this_thread::sleep_for(HeldBeforeTheStall);
        ASSERT_TRUE(StopAndWaitStopped(pid));
        // The rest, and more, reach the connection while the process is
        // stopped for longer than the inactivity window.
        Testing::Bytes after(second.begin() + static_cast<std::ptrdiff_t>(cut), second.end());
        const Testing::Bytes more = Statuses(next, WrittenDuringStall);
        after.insert(after.end(), more.begin(), more.end());
        next += WrittenDuringStall;
        ASSERT_TRUE(stepper.Write(after));
        // Nothing came between the two writes: were they a window apart
        // (this test starved), the process may have found that silence
        // before it was stopped, and dropped the half status by right.
        const auto held = std::chrono::steady_clock::now() - written;
        if (held >= Window) {
            ::kill(pid, SIGCONT);
            GTEST_SKIP() << "the half status was held "
                         << std::chrono::duration_cast<std::chrono::milliseconds>(held).count()
                         << " ms, past the inactivity window, before its rest was written";
        }
        std::this_thread::sleep_for(Stall);
        ASSERT_EQ(::kill(pid, SIGCONT), 0) << std::strerror(errno);
        ASSERT_TRUE(reports.WaitFor(next - 1)) << "status " << next - 1 << " was not delivered; " << reports.Delivered();
    }
    ASSERT_TRUE(stepper.Write(Statuses(next, Closing)));
    next += Closing;
    ASSERT_EQ(next - 1, Last);
    ASSERT_TRUE(reports.WaitFor(Last)) << "the stream stopped delivering after the stalls; " << reports.Delivered();

    std::vector<std::int32_t> expected{Ready};
    for (std::int32_t number = First; number <= Last; ++number) {
        expected.push_back(number);
    }
    EXPECT_EQ(reports.numbers, expected);
    endChild.waited = true;
    EXPECT_EQ(Testing::WaitForTestChild(pid, "StalledProcessChild.Run", Patience), 0);
}

INSTANTIATE_TEST_SUITE_P(Wires, StalledProcessTest,
                         testing::Values(Testing::WiredStepper::Wire::Tcp,
                                         Testing::WiredStepper::Wire::PseudoTerminal),
                         [](const testing::TestParamInfo<Testing::WiredStepper::Wire>& each) {
                             return std::string(each.param == Testing::WiredStepper::Wire::Tcp ? "Tcp"
                                                                                                : "PseudoTerminal");
                         });

}  // namespace stalledprocess
}  // namespace
}  // namespace Corvelin::MotionControl
