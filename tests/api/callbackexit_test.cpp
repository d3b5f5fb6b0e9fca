// An application that ends itself with exit() from a packet or a
// notification callback of a device on TCP or a serial port ends promptly:
// the library's unload never waits for the thread the callback runs on. So
// does one whose callback of a simulated or a TCP device calls exit() while
// the main thread closes that device, removes its simulation, unregisters
// the callback or shuts the library down, each of which waits for that
// callback. An exit() on the main thread, in turn, ends the process only
// once a callback under way on a library thread (logging, device list, a
// simulated or a TCP device's packets) has returned.
//
// The process is this program run again (Testing::RunTestChild) with only
// CallbackExitChild.Run selected and the case named in its environment; run
// by itself, that test does nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "support/callbackrecorder.h"
#include "support/testenvironment.h"
#include "support/pseudoterminal.h"
#include "support/signal.h"
#include "support/testchild.h"
#include "support/wiredstepper.h"
#include "threading/workerthread.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace callbackexit {

using namespace std::chrono_literals;
using Wire = Testing::WiredStepper::Wire;

constexpr char ChildMark[] = "ZORV_CALLBACK_EXIT_CHILD";
constexpr char CaseVariable[] = "ZORV_CALLBACK_EXIT_CASE";
// What the callback's exit() gives: the child's test never ends with it.
constexpr int ExitedFromTheCallback = 42;
// A child still running then hangs; it is killed and the case fails.
constexpr auto ChildPatience = 60s;

enum class Callback { Packet, Notification };

struct ExitCase {
    const char* name;
    Wire wire;
    Callback callback;
};

constexpr ExitCase Cases[] = {
    {"PacketTcp", Wire::Tcp, Callback::Packet},
    {"PacketSerial", Wire::PseudoTerminal, Callback::Packet},
    {"NotificationTcp", Wire::Tcp, Callback::Notification},
    {"NotificationSerial", Wire::PseudoTerminal, Callback::Notification},
};

void PrintTo(const ExitCase& each, std::ostream* out) { *out << each.name; }

class CallbackExitTest : public testing::TestWithParam<ExitCase> {};

// Runs the child for the case `name`: what its exit gives.
int RunChild(const std::string& name, std::vector<std::string> moreEnvironment = {}) {
    // A process ended on another thread leaves the main thread's objects
    // behind: no leak check for it. Nor for threads: the stream whose
    // callback ends the process is let go only once that callback returns,
    // which it never does, so its ended reader is never joined.
    const auto withOption = [](const char* variable, const char* option) {
        const char* const inherited = std::getenv(variable);
        return std::string(variable) + "=" + (inherited != nullptr ? std::string(inherited) + ":" : "") + option;
    };
    const std::string sanitizerOptions = withOption("ASAN_OPTIONS", "detect_leaks=0");
    const std::string threadSanitizerOptions = withOption("TSAN_OPTIONS", "report_thread_leaks=0");
    // The child's own temporary HOME, which its exit leaves, goes in here.
    const Testing::TemporaryHome folder;
    moreEnvironment.insert(moreEnvironment.end(),
                           {sanitizerOptions, threadSanitizerOptions, "TMPDIR=" + folder.Path().string(),
                            std::string(CaseVariable) + "=" + name});
    return Testing::RunTestChild("CallbackExitChild.Run", ChildMark, ChildPatience, moreEnvironment);
}

constexpr char ChildOutcomes[] =
    "1: the callback never came (the child's test failed), -1: the child hung and was killed, above 128: a signal "
    "ended it";

TEST_P(CallbackExitTest, TheProcessEndsPromptly) {
    if (GetParam().wire == Wire::PseudoTerminal) {
        const Testing::PseudoTerminal probe;
        if (!probe.IsAvailable()) {
            GTEST_SKIP() << probe.GetErrorText();
        }
    }
    EXPECT_EQ(RunChild(GetParam().name), ExitedFromTheCallback) << ChildOutcomes;
}

INSTANTIATE_TEST_SUITE_P(Callbacks, CallbackExitTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<ExitCase>& each) { return std::string(each.param.name); });

// The device whose packet callback calls exit(), and what the main thread
// does meanwhile.
enum class Twin { Simulation, Tcp };
enum class MainThread { Closes, RemovesSimulation, Unregisters, ShutsDown };

struct WhileCase {
    const char* name;
    Twin twin;
    MainThread main;
};

constexpr WhileCase WhileCases[] = {
    {"SimulationClosed", Twin::Simulation, MainThread::Closes},
    {"SimulationRemoved", Twin::Simulation, MainThread::RemovesSimulation},
    {"SimulationUnregistered", Twin::Simulation, MainThread::Unregisters},
    {"SimulationShutDown", Twin::Simulation, MainThread::ShutsDown},
    {"TcpClosed", Twin::Tcp, MainThread::Closes},
    {"TcpUnregistered", Twin::Tcp, MainThread::Unregisters},
    {"TcpShutDown", Twin::Tcp, MainThread::ShutsDown},
};

void PrintTo(const WhileCase& each, std::ostream* out) { *out << each.name; }

class CallbackExitWhileTest : public testing::TestWithParam<WhileCase> {};

TEST_P(CallbackExitWhileTest, TheProcessEndsPromptly) {
    EXPECT_EQ(RunChild(GetParam().name), ExitedFromTheCallback) << ChildOutcomes;
}

INSTANTIATE_TEST_SUITE_P(MainThreadWaiting, CallbackExitWhileTest, testing::ValuesIn(WhileCases),
                         [](const testing::TestParamInfo<WhileCase>& each) { return std::string(each.param.name); });

// The callback under way on a library thread when the main thread calls
// exit().
enum class Under { Logging, DeviceList, SimulationPacket, TcpPacket };

struct UnderWayCase {
    const char* name;
    Under callback;
};

constexpr UnderWayCase UnderWayCases[] = {
    {"LoggingUnderWay", Under::Logging},
    {"DeviceListUnderWay", Under::DeviceList},
    {"SimulationPacketUnderWay", Under::SimulationPacket},
    {"TcpPacketUnderWay", Under::TcpPacket},
};

constexpr char ReturnedMarkVariable[] = "ZORV_CALLBACK_EXIT_RETURNED";
// What the main thread's exit() gives.
constexpr int ExitedFromTheMainThread = 43;

void PrintTo(const UnderWayCase& each, std::ostream* out) { *out << each.name; }

class ExitWhileACallbackRunsTest : public testing::TestWithParam<UnderWayCase> {};

TEST_P(ExitWhileACallbackRunsTest, TheProcessEndsOnceTheCallbackHasReturned) {
    const Testing::TemporaryHome folder;
    const std::filesystem::path returned = folder.Path() / "returned";
    EXPECT_EQ(RunChild(GetParam().name, {std::string(ReturnedMarkVariable) + "=" + returned.string()}),
              ExitedFromTheMainThread)
        << ChildOutcomes;
    EXPECT_TRUE(std::filesystem::exists(returned)) << "the process ended while the callback was under way";
}

INSTANTIATE_TEST_SUITE_P(LibraryThreads, ExitWhileACallbackRunsTest, testing::ValuesIn(UnderWayCases),
                         [](const testing::TestParamInfo<UnderWayCase>& each) { return std::string(each.param.name); });

// Set by the callback just before its exit(): the child's main thread then
// touches the library no more.
std::atomic<bool> g_exiting{false};
std::atomic<bool> g_armed{false};

void ExitNow() {
    if (g_armed.exchange(false)) {
        g_exiting = true;
        std::exit(ExitedFromTheCallback);
    }
}

void ExitOnPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) { ExitNow(); }

void ExitOnNotification(const ZORV_Notification* /*notification*/, unsigned /*userData*/) { ExitNow(); }

// Whether the process's main thread sleeps (waits), read from the system.
bool MainThreadSleeps() {
    std::ifstream file("/proc/self/task/" + std::to_string(::getpid()) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() &&
           (stat[close + 2] == 'S' || stat[close + 2] == 'D');
}

// The main thread's step of a CallbackExitWhileTest case.
struct WhileStep {
    Testing::Signal inside;
    std::atomic<bool> armed{false};
    // Set by the main thread just before its call.
    std::atomic<bool> calling{false};
};
WhileStep g_while;

// Once the main thread has begun its call and sleeps in it (waiting for
// this callback, or for the call's end if it does not wait), ends the
// process.
void ExitWhileTheMainThreadWaits(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) {
    if (!g_while.armed.exchange(false)) {
        return;
    }
    g_while.inside.Set();
    const auto giveUp = std::chrono::steady_clock::now() + ChildPatience;
    while (!(g_while.calling && MainThreadSleeps()) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(1ms);
    }
    std::exit(ExitedFromTheCallback);
}

constexpr char SimulatedServo[] = R"({"PartNumber": "DADAZA", "SerialNumber": 27000036, "ActuatorType": "Q5KA"})";

// Starts the library as an application does and opens the twin into
// `handle`: a simulated servo whose statuses its controller pushes, or a
// stepper on loopback TCP (`stepper`) whose statuses the child pushes.
void StartAndOpen(Twin twin, std::unique_ptr<Testing::WiredStepper>& stepper, std::uint32_t& handle) {
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "None", "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    if (twin == Twin::Simulation) {
        Testing::CallbackRecorder changes;
        ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&Testing::CallbackRecorder::OnDeviceListChange,
                                                       changes.UserData()),
                  ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_CreateSimulation(SimulatedServo), ZORV_ResultCode_Success);
        const bool listed = changes.WaitForDeviceListChanges(1, ChildPatience);
        ASSERT_EQ(ZORV_UnregisterDeviceListChangeHandler(&Testing::CallbackRecorder::OnDeviceListChange),
                  ZORV_ResultCode_Success);
        ASSERT_TRUE(listed);
        ASSERT_EQ(ZORV_Open("27000036", "", ZORV_OperatingMode_StatusPushedByController, &handle),
                  ZORV_ResultCode_Success);
    } else {
        stepper = std::make_unique<Testing::WiredStepper>(Wire::Tcp, 40000642);
        handle = stepper->Open();
        ASSERT_NE(handle, 0u);
    }
}

void RunWhile(const WhileCase& each) {
    std::unique_ptr<Testing::WiredStepper> stepper;
    std::uint32_t handle = 0;
    ASSERT_NO_FATAL_FAILURE(StartAndOpen(each.twin, stepper, handle));
    ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &ExitWhileTheMainThreadWaits, 0), ZORV_ResultCode_Success);
    g_while.armed = true;
    if (stepper) {
        ASSERT_TRUE(stepper->PushStatus(1000));
    }
    ASSERT_TRUE(g_while.inside.WaitFor(ChildPatience)) << "no callback came";
    g_while.calling = true;
    switch (each.main) {
        case MainThread::Closes:
            (void)ZORV_Close(handle);
            break;
        case MainThread::RemovesSimulation:
            (void)ZORV_RemoveSimulation(SimulatedServo);
            break;
        case MainThread::Unregisters:
            (void)ZORV_UnregisterPacketHandler(handle, &ExitWhileTheMainThreadWaits);
            break;
        case MainThread::ShutsDown:
            (void)ZORV_Shutdown();
            break;
    }
    // A call that did not wait for the callback: the process ends all the
    // same.
    for (;;) {
        std::this_thread::sleep_for(1s);
    }
}

// The callback of an ExitWhileACallbackRunsTest case: stays past the limit
// a worker's stop waits for, then marks that it has returned.
struct UnderWayStep {
    Testing::Signal inside;
    std::atomic<bool> armed{false};
};
UnderWayStep g_underWay;

void StayThenMarkTheReturn() {
    if (!g_underWay.armed.exchange(false)) {
        return;
    }
    g_underWay.inside.Set();
    // Longer than an exit that does not wait for this call takes.
    std::this_thread::sleep_for(Threading::WorkerThread::StopLimit + 2s);
    std::ofstream(std::getenv(ReturnedMarkVariable)) << "returned";
}

void StayOnLine(const char* text, unsigned length, unsigned /*userData*/) {
    if (std::string(text, length).find("stay here") != std::string::npos) {
        StayThenMarkTheReturn();
    }
}

void StayOnChange(ZORV_DeviceListChange /*change*/, const ZORV_DeviceInfo* /*info*/, unsigned /*userData*/) {
    StayThenMarkTheReturn();
}

void StayOnPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) {
    StayThenMarkTheReturn();
}

void RunUnderWay(const UnderWayCase& each) {
    ASSERT_NE(std::getenv(ReturnedMarkVariable), nullptr);
    std::unique_ptr<Testing::WiredStepper> stepper;
    std::uint32_t handle = 0;
    switch (each.callback) {
        case Under::Logging:
            ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "None", "deviceDiscovery.interval": 0})"),
                      ZORV_ResultCode_Success);
            ASSERT_EQ(ZORV_RegisterLoggingHandler(&StayOnLine, ZORV_LogLevel_Information,
                                                  ZORV_LogCategoryFilter_All, 0),
                      ZORV_ResultCode_Success);
            g_underWay.armed = true;
            ASSERT_EQ(ZORV_AddUserMessageToLog("stay here"), ZORV_ResultCode_Success);
            break;
        case Under::DeviceList:
            ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "None", "deviceDiscovery.interval": 0})"),
                      ZORV_ResultCode_Success);
            ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&StayOnChange, 0), ZORV_ResultCode_Success);
            g_underWay.armed = true;
            ASSERT_EQ(ZORV_CreateSimulation(SimulatedServo), ZORV_ResultCode_Success);
            break;
        case Under::SimulationPacket:
        case Under::TcpPacket:
            ASSERT_NO_FATAL_FAILURE(StartAndOpen(
                each.callback == Under::TcpPacket ? Twin::Tcp : Twin::Simulation, stepper, handle));
            ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &StayOnPacket, 0), ZORV_ResultCode_Success);
            g_underWay.armed = true;
            if (stepper) {
                ASSERT_TRUE(stepper->PushStatus(1000));
            }
            break;
    }
    ASSERT_TRUE(g_underWay.inside.WaitFor(ChildPatience)) << "no callback came";
    std::exit(ExitedFromTheMainThread);
}

// The child of TheProcessEndsPromptly.
TEST(CallbackExitChild, Run) {
    const char* const name = std::getenv(CaseVariable);
    if (std::getenv(ChildMark) == nullptr || name == nullptr) {
        GTEST_SKIP() << "the child of the callback exit test; does nothing by itself";
    }
    for (const WhileCase& each : WhileCases) {
        if (std::string(each.name) == name) {
            RunWhile(each);
            return;
        }
    }
    for (const UnderWayCase& each : UnderWayCases) {
        if (std::string(each.name) == name) {
            RunUnderWay(each);
            return;
        }
    }
    const ExitCase* found = nullptr;
    for (const ExitCase& each : Cases) {
        if (std::string(each.name) == name) {
            found = &each;
        }
    }
    ASSERT_NE(found, nullptr) << name;
    // Started as an application starts it: nothing of the test's is
    // registered with the library, whose workers run on through the exit.
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "None", "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    Testing::WiredStepper stepper(found->wire, 40000641);
    ASSERT_TRUE(stepper.IsAvailable());
    const std::uint32_t handle = stepper.Open();
    ASSERT_NE(handle, 0u);
    if (found->callback == Callback::Packet) {
        ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &ExitOnPacket, 0), ZORV_ResultCode_Success);
    } else {
        ASSERT_EQ(ZORV_RegisterNotificationHandler(handle, &ExitOnNotification, 0), ZORV_ResultCode_Success);
    }
    g_armed = true;
    // A status now and then until the callback has begun its exit; then
    // this thread waits for the process to end.
    for (int push = 0; push < 600; ++push) {
        if (g_exiting) {
            for (;;) {
                std::this_thread::sleep_for(1s);
            }
        }
        stepper.PushStatus(1000 + push);
        std::this_thread::sleep_for(100ms);
    }
    ADD_FAILURE() << "no callback came";
    EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
}

}  // namespace callbackexit
}  // namespace
}  // namespace Corvelin::MotionControl
