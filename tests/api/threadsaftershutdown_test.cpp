// Through the C interface: once ZORV_Shutdown has returned, no thread the
// library started runs any more, also when a simulated device was closed
// just before it (its destruction handed to the simulation's tick thread,
// with the packet filter's timer it stops) and when a device on loopback TCP
// was opened, asked and closed beside it. An application may unload the
// library at that point.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

#include "support/openedsimulation.h"
#include "support/signal.h"
#include "support/startedlibrary.h"
#include "support/wiredstepper.h"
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

struct ClosedTwin {
    const char* name;
    const char* description;
    const char* device;
    // A stepper on loopback TCP is opened, asked and closed beside the twin.
    bool withTcp = false;
};

class ThreadsAfterShutdownTest : public testing::TestWithParam<ClosedTwin> {};

// Many cycles of start, open, close, shutdown: the threads after each
// shutdown are those before the start, checked at once (waiting would hide
// exactly the fault).
TEST_P(ThreadsAfterShutdownTest, NoneRunsOnceTheShutdownHasReturned) {
    constexpr int Cycles = 150;
    const ClosedTwin& twin = GetParam();
    // A sanitizer's helper thread, started with the process's first thread
    // when this test runs first, is there before the first count.
    std::thread([] {}).join();
    // The test's controller and its threads live through every cycle.
    std::unique_ptr<Testing::WiredStepper> stepper;
    if (twin.withTcp) {
        stepper = std::make_unique<Testing::WiredStepper>(Testing::WiredStepper::Wire::Tcp, 40000661);
    }
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        SCOPED_TRACE(cycle);
        const std::set<std::string> before = LiveThreads();
        {
            Testing::OpenedSimulation product;
            product.LeaveSimulationsToShutdown();
            ASSERT_NO_FATAL_FAILURE(product.Open(twin.description, twin.device));
            if (stepper != nullptr) {
                const std::uint32_t wired = stepper->Open();
                ASSERT_NE(wired, 0u);
                std::int32_t position = 0;
                EXPECT_EQ(ZORV_GetPositionCounter(wired, &position, 60000), ZORV_ResultCode_Success);
                EXPECT_EQ(ZORV_GetPositionCounter(product.handle, &position, 60000), ZORV_ResultCode_Success);
                ASSERT_EQ(ZORV_Close(wired), ZORV_ResultCode_Success);
            }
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
                    ClosedTwin{"DcServoBesideTcp",
                               R"({"PartNumber": "DADAZA", "SerialNumber": 27000032, "ActuatorType": "Q5KA"})",
                               "27000032", true}),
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
    context.WaitFor(std::chrono::hours(1));  // until the start gives up on it
    // Longer than a shutdown that does not wait for this thread takes.
    g_lateStart.release.WaitFor(std::chrono::seconds(3));
}

// The simulated controller's first thread begins late: whatever the
// creation gives, the shutdown returns once that thread has ended too.
TEST(ThreadsAfterShutdownLateStartTest, AThreadBegunAfterItsStartGaveUpHasEndedWhenTheShutdownReturns) {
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

}  // namespace threadsaftershutdown
}  // namespace
}  // namespace Corvelin::MotionControl
