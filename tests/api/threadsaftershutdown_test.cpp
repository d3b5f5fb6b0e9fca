// Through the C interface: once ZORV_Shutdown has returned, no thread the
// library started runs any more, also when a simulated device was closed
// just before it (its destruction handed to the simulation's tick thread,
// with the packet filter's timer it stops) or a device on loopback TCP was
// (its stream's reader and timers), when a worker's thread began only after
// its run was stopped, when a library thread stayed in a callback past a
// worker's stop limit (a stream's, a logging or a device-list callback),
// or when a delivery was slow to let a removed simulated controller go. An application may unload the library at that
// point.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "simulation/devices/simulateddevicerelease.h"
#include "support/callbackrecorder.h"
#include "support/openedsimulation.h"
#include "support/scriptedcontroller.h"
#include "support/scriptedstepper.h"
#include "support/signal.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"
#include "threading/workerthread.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace threadsaftershutdown {

// The threads of this process that still hold its memory: a thread past
// that point of its exit runs no code of ours any more (a joined thread may
// still be listed for a moment while the system takes it down).
std::set<std::string> LiveThreads() {
    std::set<std::string> live;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream file(entry.path() / "stat");
        const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The fields after the command's closing parenthesis; the 21st of
        // them is the virtual memory size, 0 once the thread has let go of
        // the process's memory.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) {
            continue;  // Gone while read.
        }
        std::istringstream fields(stat.substr(close + 1));
        std::string field;
        for (int index = 0; index < 21 && fields >> field; ++index) {
        }
        if (!field.empty() && field != "0") {
            live.insert(entry.path().filename().string());
        }
    }
    return live;
}

std::vector<std::string> Added(const std::set<std::string>& before, const std::set<std::string>& after) {
    std::vector<std::string> added;
    for (const std::string& thread : after) {
        if (!before.contains(thread)) {
            added.push_back(thread);
        }
    }
    return added;
}

// A simulated product (its description), or, without one, a stepper that a
// fake controller on loopback TCP answers.
struct ClosedTwin {
    const char* name;
    const char* description;
    const char* device;
};

constexpr std::uint8_t TcpStepperAddress = 0x50;
constexpr std::uint32_t TcpStepperSerial = 40000331;

class ThreadsAfterShutdownTest : public testing::TestWithParam<ClosedTwin> {};

// Many cycles of start, open, close, shutdown: the threads after each
// shutdown are those before the start, checked at once (waiting would hide
// exactly the fault).
TEST_P(ThreadsAfterShutdownTest, NoneRunsOnceTheShutdownHasReturned) {
    constexpr int Cycles = 150;
    const ClosedTwin& twin = GetParam();
    // The fake controller's own thread runs for the whole test.
    std::unique_ptr<Testing::LoopbackLink> link;
    std::unique_ptr<Testing::ScriptedController> controller;
    if (twin.description == nullptr) {
        link = std::make_unique<Testing::LoopbackLink>();
        controller = std::make_unique<Testing::ScriptedController>(*link, TcpStepperAddress);
        Testing::StepperChannelScript script;
        script.serialNumber = TcpStepperSerial;
        Testing::ScriptStepperChannel(*controller, script);
    }
    // A sanitizer's helper thread, started with the process's first thread
    // when this test runs first, is there before the first count.
    std::thread([] {}).join();
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        SCOPED_TRACE(cycle);
        const std::set<std::string> before = LiveThreads();
        if (link) {
            Testing::StartedLibrary library;
            ASSERT_TRUE(library.IsStarted());
            std::uint32_t handle = 0;
            ASSERT_EQ(ZORV_Open(twin.device, link->Endpoint().c_str(), ZORV_OperatingMode_Default, &handle),
                      ZORV_ResultCode_Success);
            ASSERT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
            // The destructor shuts the library down.
        } else {
            Testing::OpenedSimulation product;
            product.LeaveSimulationsToShutdown();
            ASSERT_NO_FATAL_FAILURE(product.Open(twin.description, twin.device));
            ASSERT_EQ(product.Close(product.handle), ZORV_ResultCode_Success);
            // The destructor shuts the library down.
        }
        const std::vector<std::string> added = Added(before, LiveThreads());
        ASSERT_TRUE(added.empty()) << added.size() << " thread(s) still running, first " << added.front();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Twins, ThreadsAfterShutdownTest,
    testing::Values(ClosedTwin{"CompactPiezo", R"({"PartNumber": "PREWEA", "SerialNumber": 113000031})", "113000031"},
                    ClosedTwin{"DcServo", R"({"PartNumber": "DADAZA", "SerialNumber": 27000031, "ActuatorType": "Q5KA"})",
                               "27000031"},
                    ClosedTwin{"TcpStepper", nullptr, "40000331"}),
    [](const testing::TestParamInfo<ClosedTwin>& each) { return std::string(each.param.name); });

// A thread the system begins only after its start has given up (a loaded
// machine): held before its first instruction until the failed start has
// cancelled its run, then a while longer. Static: a thread left running
// would outlive the test.
struct LateStart {
    std::atomic<bool> delayed{false};
    Testing::Signal release;
};
LateStart g_lateStart;

void DelayFirstStartUntilCancelled(Threading::WorkerContext& context) {
    if (g_lateStart.delayed.exchange(true)) {
        return;
    }
    context.WaitFor(std::chrono::hours(1));  // until its run is stopped
    // Longer than a shutdown that does not wait for this thread takes.
    g_lateStart.release.WaitFor(std::chrono::seconds(3));
}

// The simulated controller's first thread begins late: whatever the
// creation gives, the shutdown returns once that thread has ended too.
TEST(ThreadsAfterShutdownLateStartTest, AThreadBegunAfterItsRunWasStoppedHasEndedWhenTheShutdownReturns) {
    std::thread([] {}).join();
    const std::set<std::string> before = LiveThreads();
    {
        Testing::StartedLibrary library;
        ASSERT_TRUE(library.IsStarted());
        Threading::WorkerThread::SetBodyStartDelay(&DelayFirstStartUntilCancelled);
        const char* const description = R"({"PartNumber": "DADAZA", "SerialNumber": 27000032, "ActuatorType": "Q5KA"})";
        if (ZORV_CreateSimulation(description) == ZORV_ResultCode_Success) {
            (void)ZORV_RemoveSimulation(description);
        }
        Threading::WorkerThread::SetBodyStartDelay(nullptr);
        ASSERT_TRUE(g_lateStart.delayed) << "no thread was started";
        // The destructor shuts the library down.
    }
    const std::vector<std::string> added = Added(before, LiveThreads());
    g_lateStart.release.Set();
    ASSERT_TRUE(added.empty()) << added.size() << " thread(s) still running, first " << added.front();
}

// Creates a simulated DC servo of `serialNumber` in the started library,
// waits until it is listed, and opens it in `mode`.
void OpenSimulatedServo(std::uint32_t serialNumber, ZORV_OperatingMode mode, std::uint32_t& handle) {
    Testing::CallbackRecorder changes;
    ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&Testing::CallbackRecorder::OnDeviceListChange, changes.UserData()),
              ZORV_ResultCode_Success);
    const std::string serial = std::to_string(serialNumber);
    ASSERT_EQ(ZORV_CreateSimulation(
                  (R"({"PartNumber": "DADAZA", "SerialNumber": )" + serial + R"(, "ActuatorType": "Q5KA"})").c_str()),
              ZORV_ResultCode_Success);
    const bool listed = changes.WaitForDeviceListChanges(1, std::chrono::seconds(60));
    ASSERT_EQ(ZORV_UnregisterDeviceListChangeHandler(&Testing::CallbackRecorder::OnDeviceListChange),
              ZORV_ResultCode_Success);
    ASSERT_TRUE(listed);
    ASSERT_EQ(ZORV_Open(serial.c_str(), "", mode, &handle), ZORV_ResultCode_Success);
}

// A simulated controller's status reaches the packet callback below on the
// simulation's tick thread, which closes its own device and then stays in
// the callback past the limit a worker's stop waits for, while the test
// shuts down. The shutdown returns only once that thread has ended.
// Static: a callback left waiting would outlive the test.
struct LongCallback {
    std::atomic<std::uint32_t> handle{0};
    std::atomic<std::thread::id> test{};
    Testing::Signal inside;
    Testing::Signal release;
};
LongCallback g_long;

void CloseOwnDeviceAndStay(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) {
    if (g_long.test.load() == std::this_thread::get_id()) {
        return;
    }
    const std::uint32_t handle = g_long.handle.exchange(0);
    if (handle == 0) {
        return;
    }
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    g_long.inside.Set();
    // Past the stop limit, and longer than a shutdown that does not wait for
    // this thread takes.
    g_long.release.WaitFor(Threading::WorkerThread::StopLimit + std::chrono::seconds(2));
}

TEST(ThreadsAfterShutdownLongCallbackTest, ALibraryThreadInACallbackPastTheStopLimitHasEndedWhenTheShutdownReturns) {
    std::thread([] {}).join();
    g_long.test = std::this_thread::get_id();
    const std::set<std::string> before = LiveThreads();
    std::vector<std::string> added;
    {
        Testing::StartedLibrary library;
        ASSERT_TRUE(library.IsStarted());
        std::uint32_t handle = 0;
        // Statuses pushed by the controller, on the tick thread.
        ASSERT_NO_FATAL_FAILURE(OpenSimulatedServo(27000033, ZORV_OperatingMode_StatusPushedByController, handle));
        g_long.handle = handle;
        ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &CloseOwnDeviceAndStay, 0), ZORV_ResultCode_Success);
        ASSERT_TRUE(g_long.inside.WaitFor(std::chrono::seconds(60)));
        EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
        added = Added(before, LiveThreads());
    }
    g_long.release.Set();
    ASSERT_TRUE(added.empty()) << added.size() << " thread(s) still running, first " << added.front();
}

// A logging or a device-list callback under way on its library thread past
// the stop limit while the test shuts down: the shutdown returns only once
// the callback has returned and its thread has ended. Static: a callback
// left waiting would outlive the test.
enum class SlowKind { Logging, DeviceList };

struct SlowCallback {
    std::atomic<bool> armed{false};
    std::atomic<bool> returned{false};
    Testing::Signal inside;
    Testing::Signal release;
};
// One per kind, given to the callback as its user data.
SlowCallback g_slow[2];

void StayPastTheStopLimit(SlowCallback& slow) {
    if (!slow.armed.exchange(false)) {
        return;
    }
    slow.inside.Set();
    // Longer than a shutdown that does not wait for this call takes.
    slow.release.WaitFor(Threading::WorkerThread::StopLimit + std::chrono::seconds(2));
    slow.returned = true;
}

void StayOnTheMarkedLine(const char* text, unsigned length, unsigned userData) {
    if (std::string(text, length).find("stay here") != std::string::npos) {
        StayPastTheStopLimit(g_slow[userData]);
    }
}

void StayOnAChange(ZORV_DeviceListChange /*change*/, const ZORV_DeviceInfo* /*info*/, unsigned userData) {
    StayPastTheStopLimit(g_slow[userData]);
}

class ThreadsAfterShutdownSlowCallbackTest : public testing::TestWithParam<SlowKind> {};

TEST_P(ThreadsAfterShutdownSlowCallbackTest, TheShutdownReturnsOnceTheCallbackHasReturned) {
    std::thread([] {}).join();
    const std::set<std::string> before = LiveThreads();
    std::vector<std::string> added;
    const auto kind = static_cast<unsigned>(GetParam());
    SlowCallback& slow = g_slow[kind];
    bool returnedFirst = false;
    {
        Testing::StartedLibrary library;
        ASSERT_TRUE(library.IsStarted());
        slow.armed = true;
        if (GetParam() == SlowKind::Logging) {
            ASSERT_EQ(ZORV_RegisterLoggingHandler(&StayOnTheMarkedLine, ZORV_LogLevel_Information,
                                                  ZORV_LogCategoryFilter_All, kind),
                      ZORV_ResultCode_Success);
            ASSERT_EQ(ZORV_AddUserMessageToLog("stay here"), ZORV_ResultCode_Success);
        } else {
            ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&StayOnAChange, kind), ZORV_ResultCode_Success);
            ASSERT_EQ(ZORV_CreateSimulation(
                          R"({"PartNumber": "DADAZA", "SerialNumber": 27000035, "ActuatorType": "Q5KA"})"),
                      ZORV_ResultCode_Success);
        }
        ASSERT_TRUE(slow.inside.WaitFor(std::chrono::seconds(60)));
        EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
        returnedFirst = slow.returned;
        added = Added(before, LiveThreads());
        if (GetParam() == SlowKind::Logging) {
            EXPECT_EQ(ZORV_UnregisterLoggingHandler(&StayOnTheMarkedLine), ZORV_ResultCode_Success);
        }
    }
    slow.release.Set();
    EXPECT_TRUE(returnedFirst) << "the shutdown returned while the callback was under way";
    ASSERT_TRUE(added.empty()) << added.size() << " thread(s) still running, first " << added.front();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ThreadsAfterShutdownSlowCallbackTest,
                         testing::Values(SlowKind::Logging, SlowKind::DeviceList),
                         [](const testing::TestParamInfo<SlowKind>& each) {
                             return std::string(each.param == SlowKind::Logging ? "Logging" : "DeviceList");
                         });

// A simulated controller is held for each packet delivered into it until
// the delivering thread's held-back callbacks have run: for a library
// thread, on its stream's callback delivery. That delivery is slow to let
// the controller go while the test shuts down, which removes the
// simulation. The shutdown returns only once the controller has been let
// go, and its threads with it. Static: a thread left waiting would outlive
// the test.
struct SlowDrop {
    std::atomic<bool> armed{false};
    std::atomic<std::thread::id> test{};
    Testing::Signal holding;
    Testing::Signal shutdownReturned;
};
SlowDrop g_slowDrop;

void StayUntilTheShutdownReturns() {
    if (g_slowDrop.test.load() == std::this_thread::get_id() || !g_slowDrop.armed.exchange(false)) {
        return;
    }
    g_slowDrop.holding.Set();
    // Longer than a shutdown that does not wait for the hold takes; the one
    // that does returns only after this.
    g_slowDrop.shutdownReturned.WaitFor(std::chrono::seconds(3));
}

TEST(ThreadsAfterShutdownSlowDropTest, AControllerALibraryThreadStillHoldsHasEndedWhenTheShutdownReturns) {
    std::thread([] {}).join();
    g_slowDrop.test = std::this_thread::get_id();
    const std::set<std::string> before = LiveThreads();
    std::vector<std::string> added;
    {
        Testing::StartedLibrary library;
        ASSERT_TRUE(library.IsStarted());
        std::uint32_t handle = 0;
        ASSERT_NO_FATAL_FAILURE(OpenSimulatedServo(27000034, ZORV_OperatingMode_Default, handle));
        Simulation::Devices::SimulatedDeviceRelease::SetDropDelay(&StayUntilTheShutdownReturns);
        g_slowDrop.armed = true;
        const bool held = g_slowDrop.holding.WaitFor(std::chrono::seconds(60));
        EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
        added = Added(before, LiveThreads());
        g_slowDrop.shutdownReturned.Set();
        Simulation::Devices::SimulatedDeviceRelease::SetDropDelay(nullptr);
        ASSERT_TRUE(held) << "no library thread let a controller go";
    }
    ASSERT_TRUE(added.empty()) << added.size() << " thread(s) still running, first " << added.front();
}

}  // namespace threadsaftershutdown
}  // namespace
}  // namespace Corvelin::MotionControl
