// Through the C interface: each kind of the library's workers whose thread
// the system refuses, even for well under a second, logs a Warning naming
// its kind, once, however often it is refused within the minute: the
// action that starts it is done twice, each time under a refusal; so too
// with every line written at once (logging interval 0) to the logging
// callback that records them. A stream's reconnect refused past its start's
// limit tells, to that callback too, its Error and the postponement's
// Warning (each outage), and reconnects once threads are given again.
//
// The refusals come from the system's own pthread_create, interposed by a
// small library preloaded into a child process (tests/support/
// latethreadstarts.c): each case runs in a child, this program run again
// (Testing::RunTestChild) with only RefusedThreadWarningsChild.Run
// selected; run by itself, that test does nothing.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstddef>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>

#include "support/callbackrecorder.h"
#include "support/scriptedcontroller.h"
#include "support/scripteddcservo.h"
#include "support/startedlibrary.h"
#include "support/testchild.h"
#include "support/wirelinks.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace refusedthreadwarnings {

using namespace std::chrono_literals;

constexpr char ChildMark[] = "ZORV_REFUSED_THREAD_WARNINGS_CHILD";
constexpr char CaseVariable[] = "ZORV_REFUSED_THREAD_WARNINGS_CASE";
// The child's exit when the preloaded pthread_create is not the one the
// library's threads are made through.
constexpr int NotInterposed = 3;
// Well under a second, and under the 2 s a start asks for its thread: the
// start is refused, then given its thread.
constexpr unsigned RefusedForMilliseconds = 300;
constexpr std::int64_t RequestWait = 2000;
// A guard only, for a request that should be answered.
constexpr std::int64_t AnswerWait = 30000;
// A guard only: the refusal of a reconnect lasts until its postponement is
// told.
constexpr unsigned ReconnectRefusedFor = 60000;
// Guards only: each wait ends once what it waits for has come.
constexpr auto Patience = 60s;
constexpr char Refused[] = "The system refused a worker thread: asking again for up to 2000 milliseconds";
constexpr char SimulatedServo[] = R"({"PartNumber": "DADAZA", "SerialNumber": 27000041, "ActuatorType": "Q5KA"})";

// The lines of `lines` that hold `text`, one a line.
std::string Told(const Testing::CallbackRecorder& lines, const std::string& text) {
    std::string told;
    for (const std::string& line : lines.Events()) {
        if (line.find(text) != std::string::npos) {
            told += line + "\n";
        }
    }
    return told;
}

// What each action starts, in a library started on a fake controller on
// loopback TCP.
struct WarningCase {
    const char* kind;
    // Before the refusals, once.
    void (*prepare)();
    // Starts a worker of the kind; done twice, each under a refusal.
    void (*act)();
    // Milliseconds; 0 writes each line at once, a library thread's handed
    // to the logging callbacks on the logging's own thread.
    int loggingInterval = 10;
    // How long each refusal lasts at most (the action may end it sooner).
    unsigned refusedFor = RefusedForMilliseconds;
    // After each refusal and its lines, once threads are given again.
    void (*settle)() = nullptr;
    // Lines each refusal tells besides the kind's Warning (null: none).
    const char* alsoTold[2] = {};
};

void Nothing() {}

// What the actions reach in the child's library.
Testing::LoopbackLink* g_link = nullptr;
Testing::CallbackRecorder* g_lines = nullptr;
void (*g_refuseFor)(unsigned) = nullptr;

void ListDevices() {
    std::uint16_t count = 0;
    EXPECT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
}

void OpenAndCloseTcpDevice() {
    std::uint32_t device = 0;
    ASSERT_EQ(ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
    ZORV_HardwareInfo info{};
    EXPECT_EQ(ZORV_GetHardwareInfo(device, &info, RequestWait), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
}

void CreateOpenCloseAndRemoveSimulation() {
    ASSERT_EQ(ZORV_CreateSimulation(SimulatedServo), ZORV_ResultCode_Success);
    std::uint32_t device = 0;
    EXPECT_EQ(ZORV_Open("27000041", "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_RemoveSimulation(SimulatedServo), ZORV_ResultCode_Success);
}

// Opened before the refusals; its polling is started under each.
std::uint32_t g_polledDevice = 0;

void OpenTcpDevice() {
    ListDevices();
    ASSERT_EQ(ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &g_polledDevice), ZORV_ResultCode_Success);
}

void StartAndStopPolling() {
    EXPECT_EQ(ZORV_SetStatusMode(g_polledDevice, ZORV_OperatingMode_AutomaticStatusPolling), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_SetStatusMode(g_polledDevice, ZORV_OperatingMode_ManualStatusPolling), ZORV_ResultCode_Success);
}

// Whose connection is dropped under each refusal: its reconnect is refused
// past its start's 2 s, until its postponement is told.
Testing::CallbackRecorder g_dropped;
std::uint32_t g_droppedDevice = 0;
std::size_t g_drops = 0;
constexpr char ReconnectUnmade[] = "Unable to start new worker thread (stream reconnect)";
constexpr char Postponed[] = "[IPv4] Reconnect postponed: no thread for it; asked for again until one is given";

void OpenDroppedDevice() {
    ListDevices();
    ASSERT_EQ(ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &g_droppedDevice), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterNotificationHandler(g_droppedDevice, &Testing::CallbackRecorder::OnNotification,
                                               g_dropped.UserData()),
              ZORV_ResultCode_Success);
}

void DropUntilPostponed() {
    const std::size_t drop = ++g_drops;
    g_link->Controller().ResetConnections();
    EXPECT_TRUE(g_dropped.WaitForNotifications(ZORV_NotificationId_DataStreamError, drop, Patience));
    EXPECT_TRUE(g_lines->WaitForEventsContaining(Postponed, drop, Patience))
        << "no postponement told; these came:\n" << Told(*g_lines, "econnect");
    // Threads are given again.
    g_refuseFor(0);
}

// The reconnect comes once threads are given again, and the device answers.
void AwaitReconnect() {
    EXPECT_TRUE(g_dropped.WaitForNotifications(ZORV_NotificationId_DataStreamOpened, g_drops, Patience));
    ZORV_HardwareInfo info{};
    EXPECT_EQ(ZORV_GetHardwareInfo(g_droppedDevice, &info, AnswerWait), ZORV_ResultCode_Success);
}

// The device listed first, so that the open's first thread is its
// stream's watchdog timer.
constexpr WarningCase Cases[] = {
    {"timer", &ListDevices, &OpenAndCloseTcpDevice},
    {"simulation", &Nothing, &CreateOpenCloseAndRemoveSimulation},
    {"device list", &Nothing, &ListDevices},
    {"status polling", &OpenTcpDevice, &StartAndStopPolling},
    {"timer", &ListDevices, &OpenAndCloseTcpDevice, 0},
    {"simulation", &Nothing, &CreateOpenCloseAndRemoveSimulation, 0},
    {"device list", &Nothing, &ListDevices, 0},
    {"status polling", &OpenTcpDevice, &StartAndStopPolling, 0},
    {"stream reconnect", &OpenDroppedDevice, &DropUntilPostponed, 0, ReconnectRefusedFor, &AwaitReconnect,
     {ReconnectUnmade, Postponed}},
};

std::string CaseName(const WarningCase& each) {
    std::string name;
    for (const char* letter = each.kind; *letter != '\0'; ++letter) {
        if (*letter != ' ') {
            name += *letter;
        }
    }
    return each.loggingInterval == 0 ? name + "LinesAtOnce" : name;
}

void PrintTo(const WarningCase& each, std::ostream* out) { *out << CaseName(each); }

class RefusedThreadWarningsTest : public testing::TestWithParam<WarningCase> {};

TEST_P(RefusedThreadWarningsTest, EachKindOfWorkerTellsARefusalOnce) {
    const char* const inherited = std::getenv("LD_PRELOAD");
    const std::string preload = std::string("LD_PRELOAD=") +
                                (inherited != nullptr ? std::string(inherited) + ":" : "") +
                                ZORV_LATE_THREAD_STARTS_FILE;
    const int status = Testing::RunTestChild("RefusedThreadWarningsChild.Run", ChildMark, 240s,
                                             {preload, std::string(CaseVariable) + "=" + CaseName(GetParam())});
    if (status == NotInterposed) {
        GTEST_SKIP() << "threads are not made through the preloaded pthread_create in this build";
    }
    EXPECT_EQ(status, 0) << "1: the child's test failed, -1: it hung and was killed, above 128: a signal ended it";
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedThreadWarningsTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<WarningCase>& each) { return CaseName(each.param); });

template <typename Function>
Function Find(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_DEFAULT, name));
}

// The child of EachKindOfWorkerTellsARefusalOnce.
TEST(RefusedThreadWarningsChild, Run) {
    if (std::getenv(ChildMark) == nullptr) {
        GTEST_SKIP() << "the child of the refused thread warnings test; does nothing by itself";
    }
    const char* const caseName = std::getenv(CaseVariable);
    ASSERT_NE(caseName, nullptr);
    const WarningCase* chosen = nullptr;
    for (const WarningCase& each : Cases) {
        if (CaseName(each) == caseName) {
            chosen = &each;
        }
    }
    ASSERT_NE(chosen, nullptr);
    const auto refuseFor = Find<void (*)(unsigned)>("zorv_late_thread_starts_refuse_for");
    const auto refusing = Find<int (*)()>("zorv_late_thread_starts_refusing");
    const auto refused = Find<unsigned long (*)()>("zorv_late_thread_starts_refused");
    ASSERT_TRUE(refuseFor != nullptr && refusing != nullptr && refused != nullptr) << "the late starts are not loaded";
    const unsigned long probed = refused();
    refuseFor(1000);
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
    }
    refuseFor(0);
    if (refused() == probed) {
        std::_Exit(NotInterposed);
    }

    Testing::LoopbackLink link;
    Testing::ScriptedController controller(link, 0x50);
    Testing::ScriptDcServo(controller);
    Testing::StartedLibrary library(link.Endpoint(), chosen->loggingInterval);
    ASSERT_TRUE(library.IsStarted());
    g_link = &link;
    g_lines = &library.events;
    g_refuseFor = refuseFor;
    chosen->prepare();
    const std::string warning = std::string(Refused) + " (" + chosen->kind + ")";
    const auto guard = std::chrono::steady_clock::now() + Patience;
    for (int time = 0; time < 2; ++time) {
        const unsigned long before = refused();
        refuseFor(chosen->refusedFor);
        chosen->act();
        while (refusing() != 0 && std::chrono::steady_clock::now() < guard) {
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_GT(refused(), before) << "nothing asked for a thread while refused";
        ASSERT_TRUE(library.events.WaitForEventsContaining(warning, 1, Patience))
            << "no Warning: " << warning << "; these came:\n" << Told(library.events, "worker thread");
        for (const char* line : chosen->alsoTold) {
            if (line != nullptr) {
                EXPECT_TRUE(library.events.WaitForEventsContaining(line, 1, Patience))
                    << "not told: " << line << "; these came:\n" << Told(library.events, "thread");
            }
        }
        if (chosen->settle != nullptr) {
            chosen->settle();
        }
    }
    // Every line logged so far comes before this one.
    constexpr char Marker[] = "the refusals are over";
    ASSERT_EQ(ZORV_AddUserMessageToLog(Marker), ZORV_ResultCode_Success);
    ASSERT_TRUE(library.events.WaitForEventsContaining(Marker, 1, Patience));
    std::size_t told = 0;
    for (const std::string& event : library.events.Events()) {
        told += event.find(warning) != std::string::npos ? 1U : 0U;
    }
    EXPECT_EQ(told, 1u);
}

}  // namespace refusedthreadwarnings
}  // namespace
}  // namespace Corvelin::MotionControl
