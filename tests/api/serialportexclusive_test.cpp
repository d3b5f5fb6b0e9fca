// A serial port is held by one stream at a time, through the C interface,
// with a scripted DC servo behind a pseudo-terminal: a second process (this
// test program run again, with its own start-up) and a second path to the
// same port in one process are refused with 18 and take nothing from the
// line, while the first holder's calls go on being answered.
//
// The child is this program run again (fork and exec: nothing runs between
// the two that a threaded parent forbids) with only
// SerialPortExclusiveChild.Run selected and the port in the environment. Run
// by itself, that test does nothing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "support/hexbytes.h"
#include "support/scripteddcservo.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"
#include "zorv_qv_native.h"

extern char** environ;

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char ChildPort[] = "ZORV_EXCLUSIVE_CHILD_PORT";
// How long the child may take for a step: starting this whole program takes
// some seconds under the sanitizers, and up to a minute on a machine loaded
// to several times its cores.
constexpr auto ChildPatience = 240s;
constexpr char ServoSerial[] = "27000001";

// The probe discovery sends to find a controller: a hardware-information
// request (message 0x0005).
std::size_t ProbesReceived(const Testing::ScriptedController& controller) {
    std::size_t probes = 0;
    for (const auto& request : controller.Requests()) {
        probes += request.size() >= 2 && request[0] == std::byte{0x05} && request[1] == std::byte{0x00};
    }
    return probes;
}

// This program run again as SerialPortExclusiveChild.Run; its stdin and
// stdout are pipes to the test. Killed and reaped when dropped.
class ChildProcess {
public:
    explicit ChildProcess(const std::string& port) {
        int input[2] = {-1, -1};
        int output[2] = {-1, -1};
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe: " << std::strerror(errno);
            return;
        }
        toChild_ = input[1];
        fromChild_ = output[0];
        std::vector<std::string> environment;
        // Without the parent's test-runner settings: a shard would hold no
        // test, and the child is to run its one test.
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "GTEST_", 6) != 0) {
                environment.emplace_back(*entry);
            }
        }
        environment.push_back(std::string(ChildPort) + "=" + port);
        std::vector<char*> envp;
        for (auto& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe";
        std::string filter = "--gtest_filter=SerialPortExclusiveChild.Run";
        char* argv[] = {program.data(), filter.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        const int result = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        if (result != 0) {
            ADD_FAILURE() << "cannot start the child: " << std::strerror(result);
            pid_ = -1;
        }
    }

    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        for (const int handle : {toChild_, fromChild_}) {
            if (handle != -1) {
                ::close(handle);
            }
        }
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads the child's output until `text` shows, the output ends or
    // `limit` passes.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (output_.find(text) == std::string::npos && ReadSome(deadline)) {
        }
        return output_.find(text) != std::string::npos;
    }

    // True once the child has closed its output (it is ending); reads for
    // at most `limit`.
    bool OutputEnded(std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (ReadSome(deadline)) {
        }
        return fromChild_ == -1;
    }

    void Send(const std::string& line) {
        const std::string text = line + "\n";
        EXPECT_EQ(::write(toChild_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // The exit status once the child has ended within `limit` (its output
    // read to the end), else -1.
    int WaitForExit(std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                OutputEnded(5s);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() >= deadline) {
                return -1;
            }
            OutputEnded(10ms);
        }
        return -1;
    }

    const std::string& Output() const { return output_; }

private:
    bool ReadSome(Clock::time_point deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (fromChild_ == -1 || left <= 0) {
            return false;
        }
        pollfd wanted{fromChild_, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            return true;
        }
        if (ready <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t length = ::read(fromChild_, buffer, sizeof buffer);
        if (length <= 0) {
            ::close(fromChild_);
            fromChild_ = -1;
            return false;
        }
        output_.append(buffer, static_cast<std::size_t>(length));
        return true;
    }

    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string output_;
};

// A second /dev/ttyUSB... path to the same pseudo-terminal: a link to the
// link. Removed when dropped.
class SecondPath {
public:
    explicit SecondPath(const std::string& port) {
        static std::atomic<unsigned> next{0};
        path_ = "/dev/ttyUSB-zorv-" + std::to_string(::getpid()) + "-second-" + std::to_string(next++);
        made_ = ::symlink(port.c_str(), path_.c_str()) == 0;
    }
    ~SecondPath() {
        if (made_) {
            ::unlink(path_.c_str());
        }
    }
    SecondPath(const SecondPath&) = delete;
    SecondPath& operator=(const SecondPath&) = delete;

    bool IsMade() const { return made_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool made_ = false;
};

class SerialPortExclusiveTest : public ::testing::Test {
protected:
    SerialPortExclusiveTest() { Testing::ScriptDcServo(servo_); }

    Testing::PseudoTerminalLink link_;
    Testing::ScriptedController servo_{link_, 0x50};
};

// The child lists the servo while the port is free, then, once the test
// holds the port, counts again (the servo stays listed), opens it by serial
// number and the port anonymously (18 each, with an Error line naming the
// port) and tells what it saw. Meanwhile every status request of the test
// is answered, and the child sends no probe.
TEST_F(SerialPortExclusiveTest, AnotherProcessIsRefusedAndTheHolderKeepsItsReplies) {
    if (!link_.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal link: " << link_.GetErrorText();
    }
    const std::string port = link_.GetPortPath();
    ChildProcess child(port);
    ASSERT_TRUE(child.WaitForOutput("listed 1\n", ChildPatience)) << child.Output();

    Testing::StartedLibrary library(port);
    ASSERT_TRUE(library.IsStarted());
    std::uint32_t device = 0;
    ASSERT_EQ(ZORV_Open(ServoSerial, "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
    const std::size_t probes = ProbesReceived(servo_);
    child.Send("go");

    // Status requests until the child has told all and ended.
    const auto deadline = Clock::now() + ChildPatience;
    int calls = 0;
    int failed = 0;
    while (calls < 100000 && Clock::now() < deadline && !child.OutputEnded(1ms)) {
        ++calls;
        failed += ZORV_RequestStatus(device, 2000) != ZORV_ResultCode_Success;
    }
    EXPECT_EQ(child.WaitForExit(ChildPatience), 0) << child.Output();
    EXPECT_EQ(failed, 0) << "of " << calls << " status requests while the other process tried the port";
    EXPECT_NE(child.Output().find("listed again 1\n"), std::string::npos) << child.Output();
    EXPECT_NE(child.Output().find("by serial 18\n"), std::string::npos) << child.Output();
    EXPECT_NE(child.Output().find("anonymous 18\n"), std::string::npos) << child.Output();
    EXPECT_NE(child.Output().find("refusal named the port\n"), std::string::npos) << child.Output();
    EXPECT_EQ(ProbesReceived(servo_), probes) << "the other process probed a port in use";
    EXPECT_EQ(ZORV_RequestStatus(device, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    EXPECT_TRUE(servo_.Unexpected().empty()) << servo_.Describe();
}

// In one process the same port under a second path is a second stream: its
// anonymous open is refused with 18 and a line naming that path, and
// discovery over it sends nothing and finds nothing, while the first
// path's text still shares the open stream and the servo's calls are all
// answered.
TEST_F(SerialPortExclusiveTest, TheSamePortUnderASecondPathIsRefusedInOneProcess) {
    if (!link_.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal link: " << link_.GetErrorText();
    }
    const SecondPath second(link_.GetPortPath());
    if (!second.IsMade()) {
        GTEST_SKIP() << "no second link to the pseudo-terminal";
    }
    Testing::StartedLibrary library(link_.GetPortPath());
    ASSERT_TRUE(library.IsStarted());
    std::uint32_t device = 0;
    ASSERT_EQ(ZORV_Open(ServoSerial, "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
    const std::size_t probes = ProbesReceived(servo_);

    std::uint32_t other = 0;
    EXPECT_EQ(ZORV_Open("", second.Path().c_str(), ZORV_OperatingMode_Default, &other),
              ZORV_ResultCode_SharingModeNotAvailable);
    EXPECT_EQ(other, 0u);
    EXPECT_TRUE(library.events.WaitForEventsContaining("[SERIALPORT] Open " + second.Path() + " refused", 1, 60s));
    // Discovery on the second path: another serial number, not listed.
    EXPECT_EQ(ZORV_Open("27000002", second.Path().c_str(), ZORV_OperatingMode_Default, &other),
              ZORV_ResultCode_DeviceNotFound);
    std::uint16_t count = 0;
    EXPECT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(ProbesReceived(servo_), probes) << "discovery probed a port in use";

    // The first path's own text: the same stream, shared.
    ASSERT_EQ(ZORV_Open("", link_.GetPortPath().c_str(), ZORV_OperatingMode_Default, &other),
              ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(other), ZORV_ResultCode_Success);

    for (int call = 0; call < 20; ++call) {
        EXPECT_EQ(ZORV_RequestStatus(device, 2000), ZORV_ResultCode_Success) << "call " << call;
    }
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    EXPECT_TRUE(servo_.Unexpected().empty()) << servo_.Describe();
}

// A descriptor of its own on the port, through which the test reads the
// terminal's exclusive mode (as root it opens the port in that mode too).
class PortDescriptor {
public:
    explicit PortDescriptor(const std::string& port)
        : handle_(::open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}
    ~PortDescriptor() {
        if (handle_ != -1) {
            ::close(handle_);
        }
    }
    PortDescriptor(const PortDescriptor&) = delete;
    PortDescriptor& operator=(const PortDescriptor&) = delete;

    bool IsOpen() const { return handle_ != -1; }
    bool SetExclusive() const { return ::ioctl(handle_, TIOCEXCL) == 0; }
    bool ClearExclusive() const { return ::ioctl(handle_, TIOCNXCL) == 0; }
    // 1 or 0, or -1 when the mode cannot be read.
    int Exclusive() const {
        int exclusive = 0;
        return ::ioctl(handle_, TIOCGEXCL, &exclusive) == 0 ? (exclusive != 0 ? 1 : 0) : -1;
    }

private:
    const int handle_;
};

// A program holding the port in exclusive mode alone (no lock) keeps it:
// the anonymous open is refused with 18 and the mode is still set after.
// Once that program lets the mode go, the library's open sets it and its
// close clears it again.
TEST(SerialPortExclusiveModeTest, APortInExclusiveModeIsRefusedAndTheModeIsOnlyClearedWhereTheStreamSetIt) {
    Testing::PseudoTerminalLink link;
    if (!link.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal link: " << link.GetErrorText();
    }
    const std::string port = link.GetPortPath();
    const PortDescriptor other(port);
    ASSERT_TRUE(other.IsOpen()) << std::strerror(errno);
    if (other.Exclusive() == -1) {
        GTEST_SKIP() << "the terminal's exclusive mode cannot be read here";
    }
    ASSERT_TRUE(other.SetExclusive());
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());

    std::uint32_t device = 0;
    EXPECT_EQ(ZORV_Open("", port.c_str(), ZORV_OperatingMode_Default, &device),
              ZORV_ResultCode_SharingModeNotAvailable);
    EXPECT_EQ(device, 0u);
    EXPECT_TRUE(library.events.WaitForEventsContaining("[SERIALPORT] Open " + port + " refused", 1, 60s));
    EXPECT_EQ(other.Exclusive(), 1) << "the refused open cleared the other program's exclusive mode";


    ASSERT_TRUE(other.ClearExclusive());
    ASSERT_EQ(ZORV_Open("", port.c_str(), ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
    EXPECT_EQ(other.Exclusive(), 1) << "the open did not hold the port in exclusive mode";
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    EXPECT_EQ(other.Exclusive(), 0) << "the close left the port in exclusive mode";
}

// The other process of AnotherProcessIsRefusedAndTheHolderKeepsItsReplies.
TEST(SerialPortExclusiveChild, Run) {
    const char* given = std::getenv(ChildPort);
    if (given == nullptr) {
        GTEST_SKIP() << "the other process of the serial port exclusion test; does nothing by itself";
    }
    const std::string port = given;
    Testing::StartedLibrary library(port);
    ASSERT_TRUE(library.IsStarted());
    std::uint16_t count = 0;
    ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    std::cout << "listed " << count << std::endl;

    // Until the test holds the port.
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const auto patience = std::chrono::duration_cast<std::chrono::milliseconds>(ChildPatience);
    ASSERT_EQ(::poll(&input, 1, static_cast<int>(patience.count())), 1) << "no word from the test";

    ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    std::cout << "listed again " << count << std::endl;
    std::uint32_t device = 0;
    std::cout << "by serial " << ZORV_Open(ServoSerial, "", ZORV_OperatingMode_Default, &device) << std::endl;
    std::cout << "anonymous " << ZORV_Open("", port.c_str(), ZORV_OperatingMode_Default, &device) << std::endl;
    if (library.events.WaitForEventsContaining("[SERIALPORT] Open " + port + " refused", 1, 60s)) {
        std::cout << "refusal named the port" << std::endl;
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl
