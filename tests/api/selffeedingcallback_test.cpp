// Through the C interface: a packet callback that reads its own simulated
// controller with a wait on every packet feeds itself, each reply raising
// the next call. The application's call that starts the loop returns within
// its wait, once the callback its own reply raised has run on its thread;
// the loop goes on on a library thread until the callback is unregistered.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "support/callonthread.h"
#include "support/openedsimulation.h"
#include "support/signal.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace selffeedingcallback {

using namespace std::chrono_literals;

// For what comes eventually; a failure guard, never a measure.
constexpr auto Eventually = 60s;
constexpr std::int64_t CallWaitMs = 2000;
// Enough turns of the loop after the call returned to call it going on.
constexpr std::uint64_t TurnsAfterReturn = 100;
constexpr const char* Servo = R"({"PartNumber": "DADAZA", "SerialNumber": 27000061, "ActuatorType": "Q5KA"})";

struct Loop {
    std::uint32_t handle = 0;
    std::atomic<std::thread::id> caller{};
    std::atomic<bool> returned{false};
    std::atomic<bool> unregistered{false};
    // Calls on the caller's thread before its call returned, and on any
    // other thread after it.
    std::atomic<std::uint64_t> onCallerBefore{0};
    std::atomic<std::uint64_t> elsewhereAfter{0};
    std::atomic<bool> calledAfterUnregistration{false};
    Testing::Signal wentOn;
};
Loop* g_loop = nullptr;

// Every packet, the reply to its own read included, makes another read.
void ReadOwnDevice(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) {
    Loop& loop = *g_loop;
    if (loop.unregistered) {
        loop.calledAfterUnregistration = true;
    }
    const bool returned = loop.returned;
    if (std::this_thread::get_id() == loop.caller.load()) {
        if (!returned) {
            ++loop.onCallerBefore;
        }
    } else if (returned && ++loop.elsewhereAfter == TurnsAfterReturn) {
        loop.wentOn.Set();
    }
    std::int32_t position = 0;
    ZORV_GetPositionCounter(loop.handle, &position, CallWaitMs);
}

TEST(SelfFeedingCallbackTest, TheCallStartingTheLoopReturnsAndTheLoopGoesOnOnALibraryThread) {
    Testing::OpenedSimulation simulation;
    const std::size_t announced = simulation.changes.DeviceListChanges().size();
    ASSERT_NO_FATAL_FAILURE(simulation.Create(Servo));
    ASSERT_TRUE(simulation.changes.WaitForDeviceListChanges(announced + 1, Eventually));
    // Status on request only: the loop's packets are the replies to its reads.
    std::uint32_t handle = 0;
    ASSERT_NO_FATAL_FAILURE(simulation.OpenDevice("27000061", handle, ZORV_OperatingMode_ManualStatusPolling));
    Loop loop;
    loop.handle = handle;
    g_loop = &loop;
    ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &ReadOwnDevice, 0), ZORV_ResultCode_Success);
    const auto unregister = [&] {
        EXPECT_EQ(ZORV_UnregisterPacketHandler(handle, &ReadOwnDevice), ZORV_ResultCode_Success);
        loop.unregistered = true;
    };
    {
        // Unregistered by the guard should the call not return: that ends
        // the loop wherever it runs, and the test.
        Testing::CallOnThread call(
            [&] {
                loop.caller = std::this_thread::get_id();
                std::int32_t position = 0;
                const ZORV_ResultCode result = ZORV_GetPositionCounter(handle, &position, CallWaitMs);
                loop.returned = true;
                return result;
            },
            unregister);
        ASSERT_TRUE(call.Returned(Eventually)) << "the call that started the loop never returned";
        EXPECT_EQ(call.Result(), ZORV_ResultCode_Success);
    }
    EXPECT_EQ(loop.onCallerBefore.load(), 1u) << "the callback of the call's own reply ran on its thread";
    EXPECT_TRUE(loop.wentOn.WaitFor(Eventually)) << "the loop stopped once the call had returned";
    unregister();
    EXPECT_EQ(simulation.Close(handle), ZORV_ResultCode_Success);
    EXPECT_FALSE(loop.calledAfterUnregistration.load());
    g_loop = nullptr;
}

}  // namespace selffeedingcallback
}  // namespace
}  // namespace Corvelin::MotionControl
