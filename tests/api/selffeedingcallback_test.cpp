// Through the C interface: a packet callback that reads its own simulated
// controller with a wait on every packet feeds itself, each reply raising
// the next call (a packets-transceived callback reading on every packet it
// sends, each request). The application's call that starts the loop returns within
// its wait, once the callback its own reply raised has run on its thread;
// the loop goes on on a library thread until the callback is unregistered.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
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

// Makes another read, noting where it runs.
void ReadAgain() {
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

// Every packet, the reply to its own read included.
void OnPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) { ReadAgain(); }

// Every packet sent, its own read's request included (one read for each,
// where both directions would double the loop at each turn).
void OnSent(const unsigned char* /*packet*/, unsigned /*length*/, ZORV_PacketDirection direction,
            unsigned /*userData*/) {
    if (direction == ZORV_PacketDirection_Sent) {
        ReadAgain();
    }
}

struct FeedingCase {
    const char* name;
    ZORV_ResultCode (*registerOn)(std::uint32_t handle);
    ZORV_ResultCode (*unregisterOn)(std::uint32_t handle);
};

void PrintTo(const FeedingCase& each, std::ostream* out) { *out << each.name; }

class SelfFeedingCallbackTest : public testing::TestWithParam<FeedingCase> {};

TEST_P(SelfFeedingCallbackTest, TheCallStartingTheLoopReturnsAndTheLoopGoesOnOnALibraryThread) {
    const FeedingCase& feeding = GetParam();
    Testing::OpenedSimulation simulation;
    const std::size_t announced = simulation.changes.DeviceListChanges().size();
    ASSERT_NO_FATAL_FAILURE(simulation.Create(Servo));
    ASSERT_TRUE(simulation.changes.WaitForDeviceListChanges(announced + 1, Eventually));
    // Status on request only: the loop's packets are its reads' own.
    std::uint32_t handle = 0;
    ASSERT_NO_FATAL_FAILURE(simulation.OpenDevice("27000061", handle, ZORV_OperatingMode_ManualStatusPolling));
    Loop loop;
    loop.handle = handle;
    g_loop = &loop;
    ASSERT_EQ(feeding.registerOn(handle), ZORV_ResultCode_Success);
    const auto unregister = [&] {
        EXPECT_EQ(feeding.unregisterOn(handle), ZORV_ResultCode_Success);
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
    EXPECT_EQ(loop.onCallerBefore.load(), 1u) << "the callback of the call's own packet ran on its thread";
    EXPECT_TRUE(loop.wentOn.WaitFor(Eventually)) << "the loop stopped once the call had returned";
    unregister();
    EXPECT_EQ(simulation.Close(handle), ZORV_ResultCode_Success);
    EXPECT_FALSE(loop.calledAfterUnregistration.load());
    g_loop = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SelfFeedingCallbackTest,
    testing::Values(
        FeedingCase{"PacketCallbackOnEveryPacket",
                    [](std::uint32_t handle) { return ZORV_RegisterPacketHandler(handle, &OnPacket, 0); },
                    [](std::uint32_t handle) { return ZORV_UnregisterPacketHandler(handle, &OnPacket); }},
        FeedingCase{"PacketsTransceivedCallbackOnEverySentPacket",
                    [](std::uint32_t handle) { return ZORV_RegisterPacketsTransceivedHandler(handle, &OnSent, 0); },
                    [](std::uint32_t handle) { return ZORV_UnregisterPacketsTransceivedHandler(handle, &OnSent); }}),
    [](const testing::TestParamInfo<FeedingCase>& tested) { return std::string(tested.param.name); });

}  // namespace selffeedingcallback
}  // namespace
}  // namespace Corvelin::MotionControl
