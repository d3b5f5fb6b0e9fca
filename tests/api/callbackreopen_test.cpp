// Through the C interface, with a scripted stepper on loopback TCP and on a
// pseudo-terminal whose connection drops again and again: a callback of the
// stream's reopening (ZORV_NotificationId_DataStreamOpened) that closes the
// device and opens it again, as an application does after each drop, leaves
// the process's threads and descriptors where they were.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/signal.h"
#include "support/startedlibrary.h"
#include "support/wiredstepper.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace callbackreopen {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Wire = Testing::WiredStepper::Wire;

constexpr int Cycles = 40;
// What may still be on its way in or out when the counts are compared.
constexpr std::size_t Slack = 3;
constexpr auto Eventually = 60s;

// One cycle: the callback takes the handle, closes it and opens the device
// again.
struct Reopen {
    std::atomic<std::uint32_t> handle{0};
    std::atomic<std::uint32_t> closeResult{~0u};
    std::atomic<std::uint32_t> openResult{~0u};
    std::atomic<std::uint32_t> reopened{0};
    Testing::Signal done;
};
std::atomic<Reopen*> g_reopen{nullptr};
// Set before the first cycle, read by the callback.
std::string g_device;
std::string g_transport;

void ReopenOnStreamOpened(const ZORV_Notification* notification, unsigned /*userData*/) {
    Reopen* reopen = g_reopen.load();
    if (notification->id != ZORV_NotificationId_DataStreamOpened || reopen == nullptr) {
        return;
    }
    const std::uint32_t handle = reopen->handle.exchange(0);
    if (handle == 0) {
        return;
    }
    reopen->closeResult = ZORV_Close(handle);
    std::uint32_t reopened = 0;
    reopen->openResult = ZORV_Open(g_device.c_str(), g_transport.c_str(), ZORV_OperatingMode_Default, &reopened);
    reopen->reopened = reopened;
    reopen->done.Set();
}

// Counted, not compared by id: each reopen replaces the stream's threads.
std::size_t EntryCount(const char* folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

class ReopenFromStreamOpenedTest : public testing::TestWithParam<Wire> {};

TEST_P(ReopenFromStreamOpenedTest, FortyReopensLeaveThreadsAndDescriptorsFlat) {
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    Testing::WiredStepper stepper(GetParam(), 40000651);
    if (!stepper.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal link could be made";
    }
    g_device = stepper.Device();
    g_transport = stepper.Transport();
    std::uint32_t handle = stepper.Open();
    ASSERT_NE(handle, 0u);
    std::size_t threadsAfterTheFirst = 0;
    std::size_t descriptorsAfterTheFirst = 0;
    // Every cycle's record lives to the end of the test: a callback that read
    // the pointer as its cycle ended still finds one, with no handle to take.
    std::vector<std::unique_ptr<Reopen>> reopens;
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        SCOPED_TRACE(cycle);
        Reopen& reopen = *reopens.emplace_back(std::make_unique<Reopen>());
        reopen.handle = handle;
        g_reopen = &reopen;
        ASSERT_EQ(ZORV_RegisterNotificationHandler(handle, &ReopenOnStreamOpened, 0), ZORV_ResultCode_Success);
        stepper.Drop();
        if (!reopen.done.WaitFor(Eventually)) {
            g_reopen = nullptr;
            FAIL() << "the callback's close and reopen never ended";
        }
        g_reopen = nullptr;
        ASSERT_EQ(reopen.closeResult.load(), ZORV_ResultCode_Success);
        ASSERT_EQ(reopen.openResult.load(), ZORV_ResultCode_Success);
        handle = reopen.reopened.load();
        if (cycle == 0) {
            threadsAfterTheFirst = EntryCount("/proc/self/task");
            descriptorsAfterTheFirst = EntryCount("/proc/self/fd");
        }
    }
    // Waited for, not read at an instant: the last cycle's leavers may still
    // be on their way out.
    const auto deadline = Clock::now() + Eventually;
    // The counts of the look that found them settled are the ones judged:
    // a thread that comes and goes may be there at any later look.
    std::size_t threads = 0;
    std::size_t descriptors = 0;
    const auto settled = [&] {
        threads = EntryCount("/proc/self/task");
        descriptors = EntryCount("/proc/self/fd");
        return threads <= threadsAfterTheFirst + Slack && descriptors <= descriptorsAfterTheFirst + Slack;
    };
    while (!settled() && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_LE(threads, threadsAfterTheFirst + Slack) << "threads after the first reopen: " << threadsAfterTheFirst;
    EXPECT_LE(descriptors, descriptorsAfterTheFirst + Slack)
        << "descriptors after the first reopen: " << descriptorsAfterTheFirst;
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
}

INSTANTIATE_TEST_SUITE_P(Wires, ReopenFromStreamOpenedTest, testing::Values(Wire::Tcp, Wire::PseudoTerminal),
                         [](const testing::TestParamInfo<Wire>& each) {
                             return std::string(each.param == Wire::Tcp ? "Tcp" : "PseudoTerminal");
                         });

}  // namespace callbackreopen
}  // namespace
}  // namespace Corvelin::MotionControl
