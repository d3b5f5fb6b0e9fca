// No notification, packet or packets-transceived callback of a device runs
// once the close of its last handle has returned: an application frees what
// its callbacks use right after the close.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/openedsimulation.h"
#include "support/signal.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::CallbackRecorder;

constexpr const char* Servo = R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})";
constexpr const char* TwoBayRack =
    R"({"PartNumber": "YARRIB", "SerialNumber": 71000001, "Channels": [)"
    R"({"SerialNumber": 91000001, "BayNumber": 1}, {"SerialNumber": 91000002, "BayNumber": 2}]})";

// What the callbacks of one device's life use, as an application's context:
// `calls` is freed as soon as the close has returned, so a callback that
// still comes touches freed memory (a fault the sanitizers name) and is
// counted in `late` first.
struct Context {
    std::atomic<std::uint32_t> handle{0};
    std::atomic<bool> closed{false};
    std::atomic<std::uint32_t>* calls = nullptr;
    std::atomic<std::uint32_t> late{0};
    // Set once the callbacks have been called `busyAt` times.
    std::uint32_t busyAt = 1;
    std::unique_ptr<Testing::Signal> busy;
    // For the callback that closes its own device: set once its close has
    // returned.
    std::atomic<bool> closing{false};
    std::atomic<std::uint32_t> closeResult{~0u};
    std::unique_ptr<Testing::Signal> closedByCallback;
};

std::array<Context, 100> g_contexts;

void Touch(unsigned userData) {
    Context& context = g_contexts.at(userData);
    if (context.closed.load()) {
        context.late.fetch_add(1);
    }
    if (context.calls->fetch_add(1) + 1 == context.busyAt) {
        context.busy->Set();
    }
}

void OnNotification(const ZORV_Notification* /*notification*/, unsigned userData) { Touch(userData); }
void OnPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned userData) { Touch(userData); }
void OnTransceived(const unsigned char* /*packet*/, unsigned /*length*/, ZORV_PacketDirection /*direction*/,
                   unsigned userData) {
    Touch(userData);
}

// Close their own device on their first call.
void CloseOwnDevice(unsigned userData) {
    Touch(userData);
    Context& context = g_contexts.at(userData);
    if (!context.closing.exchange(true)) {
        context.closeResult = ZORV_Close(context.handle.load());
        context.closed = true;
        context.closedByCallback->Set();
    }
}
void CloseOnNotification(const ZORV_Notification* /*notification*/, unsigned userData) { CloseOwnDevice(userData); }
// The packets-transceived callback of the same packet comes next.
void CloseOnPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned userData) {
    CloseOwnDevice(userData);
}

// Registers the three callbacks of `index` on `handle`, after giving it a
// fresh context.
void Register(std::uint32_t handle, unsigned index, std::uint32_t busyAt,
              ZORV_NotificationCallback notification = &OnNotification, ZORV_PacketCallback packet = &OnPacket) {
    Context& context = g_contexts.at(index);
    context.handle = handle;
    context.busyAt = busyAt;
    context.busy = std::make_unique<Testing::Signal>();
    context.closedByCallback = std::make_unique<Testing::Signal>();
    context.closed = false;
    context.closing = false;
    context.late = 0;
    context.calls = new std::atomic<std::uint32_t>(0);
    ASSERT_EQ(ZORV_RegisterNotificationHandler(handle, notification, index), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterPacketHandler(handle, packet, index), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(handle, &OnTransceived, index), ZORV_ResultCode_Success);
}

// The close has returned: the application lets the context go.
void Retire(unsigned index) {
    Context& context = g_contexts.at(index);
    context.closed = true;
    delete context.calls;
}

// A request and its reply on the rack's stream.
ZORV_ResultCode AskHardwareInfo(std::uint32_t handle) {
    ZORV_HardwareInfo info{};
    return ZORV_GetHardwareInfo(handle, &info, 5000);
}

std::uint32_t OpenDevice(const char* device) {
    std::uint32_t handle = 0;
    EXPECT_EQ(ZORV_Open(device, "", ZORV_OperatingMode_Default, &handle), ZORV_ResultCode_Success) << device;
    return handle;
}

// Sets the panel brightness (a packet sent and a notification) and asks for
// the status (a packet sent and one received), over and over, until the
// handle is gone.
void SetUntilClosed(std::uint32_t handle, const std::atomic<bool>& stop) {
    ZORV_Value value{};
    while (!stop.load()) {
        value.integerValue = (value.integerValue + 7) % 100;
        if (ZORV_SetSetting(handle, "display.brightness", &value) == ZORV_ResultCode_InvalidHandle ||
            ZORV_RequestStatus(handle, 1000) == ZORV_ResultCode_InvalidHandle) {
            return;
        }
    }
}

// Who closes the device while a worker's calls raise callbacks: the test's
// thread (null callbacks: the plain ones), or one of the callbacks itself.
struct ClosingRow {
    const char* name;
    ZORV_NotificationCallback notification;
    ZORV_PacketCallback packet;
    unsigned cycles;
};

void PrintTo(const ClosingRow& row, std::ostream* out) { *out << row.name; }

class CallbacksEndWithCloseCyclesTest : public testing::TestWithParam<ClosingRow> {};

TEST_P(CallbacksEndWithCloseCyclesTest, NoCallbackRunsOnceTheCloseOfTheLastHandleHasReturned) {
    const ClosingRow& row = GetParam();
    const bool closedByCallback = row.notification != nullptr || row.packet != nullptr;
    Testing::OpenedSimulation product;
    ASSERT_NO_FATAL_FAILURE(product.Create(Servo));
    ASSERT_TRUE(product.changes.WaitForDeviceListChanges(1, 10s));

    for (unsigned cycle = 0; cycle < row.cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        const std::uint32_t handle = OpenDevice("27000001");
        ASSERT_NE(handle, 0u);
        ASSERT_NO_FATAL_FAILURE(Register(handle, cycle, 4, row.notification ? row.notification : &OnNotification,
                                         row.packet ? row.packet : &OnPacket));
        std::atomic<bool> stop{false};
        std::thread worker(SetUntilClosed, handle, std::cref(stop));
        Context& context = g_contexts.at(cycle);
        if (closedByCallback) {
            SetUntilClosed(handle, stop);
            ASSERT_TRUE(context.closedByCallback->WaitFor(10s));
            EXPECT_EQ(context.closeResult.load(), ZORV_ResultCode_Success);
        } else {
            // Closed while the worker's calls raise callbacks.
            EXPECT_TRUE(context.busy->WaitFor(10s));
            EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
        }
        Retire(cycle);
        stop = true;
        worker.join();
        EXPECT_EQ(context.late.load(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Closers, CallbacksEndWithCloseCyclesTest,
                         testing::Values(ClosingRow{"AnotherThread", nullptr, nullptr, 100},
                                         ClosingRow{"ItsNotificationCallback", &CloseOnNotification, nullptr, 40},
                                         ClosingRow{"ItsPacketCallback", nullptr, &CloseOnPacket, 40}),
                         [](const testing::TestParamInfo<ClosingRow>& each) { return std::string(each.param.name); });

TEST(CallbacksEndWithCloseTest, AClosedBayIsNotCalledWhileTheOtherBayKeepsTheRackOpenAndIsCalledOnceReopened) {
    CallbackRecorder bayTwo;
    Testing::OpenedSimulation product;
    ASSERT_NO_FATAL_FAILURE(product.Create(TwoBayRack));
    ASSERT_TRUE(product.changes.WaitForDeviceListChanges(3, 10s));
    std::uint32_t second = 0;
    ASSERT_NO_FATAL_FAILURE(product.OpenDevice("91000002", second));
    ASSERT_EQ(ZORV_RegisterPacketHandler(second, &CallbackRecorder::OnPacket, bayTwo.UserData()),
              ZORV_ResultCode_Success);

    constexpr unsigned Index = 0;
    const std::uint32_t first = OpenDevice("91000001");
    ASSERT_NE(first, 0u);
    ASSERT_NO_FATAL_FAILURE(Register(first, Index, 1));
    // The rack's traffic reaches bay 1's packet callbacks, whatever its
    // addresses.
    ASSERT_EQ(AskHardwareInfo(second), ZORV_ResultCode_Success);
    ASSERT_TRUE(g_contexts[Index].busy->WaitFor(10s));
    EXPECT_EQ(ZORV_Close(first), ZORV_ResultCode_Success);
    Retire(Index);

    // Bay 2's callback sees the replies on the reader thread that would call
    // bay 1's, one packet after another.
    const std::size_t seen = bayTwo.Packets().size();
    for (std::size_t request = 1; request <= 5; ++request) {
        EXPECT_EQ(AskHardwareInfo(second), ZORV_ResultCode_Success);
        ASSERT_TRUE(bayTwo.WaitForPackets(seen + request, 10s));
    }
    EXPECT_EQ(g_contexts[Index].late.load(), 0u);
    // Registrations made through the closed handle are refused.
    EXPECT_EQ(ZORV_RegisterPacketHandler(first, &OnPacket, Index), ZORV_ResultCode_InvalidHandle);

    // Opened again, the bay takes callbacks again.
    CallbackRecorder reopened;
    const std::uint32_t again = OpenDevice("91000001");
    ASSERT_NE(again, 0u);
    ASSERT_EQ(ZORV_RegisterPacketHandler(again, &CallbackRecorder::OnPacket, reopened.UserData()),
              ZORV_ResultCode_Success);
    EXPECT_EQ(AskHardwareInfo(second), ZORV_ResultCode_Success);
    EXPECT_TRUE(reopened.WaitForPackets(1, 10s));
    EXPECT_EQ(ZORV_Close(again), ZORV_ResultCode_Success);
}

}  // namespace
}  // namespace Corvelin::MotionControl
