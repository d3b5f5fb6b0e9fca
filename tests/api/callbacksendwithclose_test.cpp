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
#include "support/callonthread.h"
#include "support/openedsimulation.h"
#include "support/signal.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::CallbackRecorder;
using Testing::CallOnThread;

constexpr const char* Servo = R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})";
constexpr const char* TwoBayRack =
    R"({"PartNumber": "YARRIB", "SerialNumber": 71000001, "Channels": [)"
    R"({"SerialNumber": 91000001, "BayNumber": 1}, {"SerialNumber": 91000002, "BayNumber": 2}]})";
// A rack whose bays drive stages.
constexpr const char* TwoBayMotorRack =
    R"({"PartNumber": "WENDRB", "SerialNumber": 103000001, "Channels": [)"
    R"({"SerialNumber": 104000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
    R"({"SerialNumber": 104000002, "BayNumber": 2, "ActuatorType": "VARNEB"}]})";
// A main unit with two channels (ZORV_GetChannel).
constexpr const char* TwoChannelUnit = R"({"PartNumber": "NESBIA", "SerialNumber": 57000001})";
constexpr std::uint16_t MoveHomeId = 0x0443;
// Far longer than anything here should take.
constexpr auto Patience = 60s;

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
    ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(handle, &OnTransceived, index), ZORV_ResultCode_Success);
    // A callback that closes its device may do so at its first call, before
    // the next registration: it goes last.
    if (packet != &OnPacket) {
        ASSERT_EQ(ZORV_RegisterNotificationHandler(handle, notification, index), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_RegisterPacketHandler(handle, packet, index), ZORV_ResultCode_Success);
    } else {
        ASSERT_EQ(ZORV_RegisterPacketHandler(handle, packet, index), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_RegisterNotificationHandler(handle, notification, index), ZORV_ResultCode_Success);
    }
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
    ASSERT_TRUE(product.changes.WaitForDeviceListChanges(1, 60s));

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
            ASSERT_TRUE(context.closedByCallback->WaitFor(60s));
            EXPECT_EQ(context.closeResult.load(), ZORV_ResultCode_Success);
        } else {
            // Closed while the worker's calls raise callbacks.
            EXPECT_TRUE(context.busy->WaitFor(60s));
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
    ASSERT_TRUE(product.changes.WaitForDeviceListChanges(3, 60s));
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
    ASSERT_TRUE(g_contexts[Index].busy->WaitFor(60s));
    EXPECT_EQ(ZORV_Close(first), ZORV_ResultCode_Success);
    Retire(Index);

    // Bay 2's callback sees the replies on the reader thread that would call
    // bay 1's, one packet after another.
    const std::size_t seen = bayTwo.Packets().size();
    for (std::size_t request = 1; request <= 5; ++request) {
        EXPECT_EQ(AskHardwareInfo(second), ZORV_ResultCode_Success);
        ASSERT_TRUE(bayTwo.WaitForPackets(seen + request, 60s));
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
    EXPECT_TRUE(reopened.WaitForPackets(1, 60s));
    EXPECT_EQ(ZORV_Close(again), ZORV_ResultCode_Success);
}

// A callback that is running when the last handle is closed: the close
// returns only once it has, so that its context may be freed then.
struct HeldCallback {
    std::atomic<std::uint32_t> calls{0};
    Testing::Signal entered;
    Testing::Signal closeReturned;
    std::atomic<bool> finished{false};
};
std::unique_ptr<HeldCallback> g_held;

// The first call holds for 300 ms, or until the close has returned when
// the close does not wait for it.
void HoldFirstCall(const unsigned char* /*packet*/, unsigned /*length*/, ZORV_PacketDirection /*direction*/,
                   unsigned /*userData*/) {
    HeldCallback& held = *g_held;
    if (held.calls.fetch_add(1) != 0) {
        return;
    }
    held.entered.Set();
    (void)held.closeReturned.WaitFor(300ms);
    held.finished = true;
}

// The unit closed, in its simulation, and the unit that keeps its family
// open (none for a device of its own).
struct UnitRow {
    const char* name;
    const char* description;
    std::size_t listed;
    const char* unit;
    const char* keeper;
};

void PrintTo(const UnitRow& row, std::ostream* out) { *out << row.name; }

std::string RowName(const testing::TestParamInfo<UnitRow>& each) { return each.param.name; }

class CallbackRunningAcrossTheCloseTest : public testing::TestWithParam<UnitRow> {};

TEST_P(CallbackRunningAcrossTheCloseTest, TheCloseReturnsOnlyOnceTheCallbackHasReturned) {
    const UnitRow& row = GetParam();
    Testing::OpenedSimulation product;
    ASSERT_NO_FATAL_FAILURE(product.Create(row.description));
    ASSERT_TRUE(product.changes.WaitForDeviceListChanges(row.listed, 60s));
    if (row.keeper != nullptr) {
        std::uint32_t keeper = 0;
        ASSERT_NO_FATAL_FAILURE(product.OpenDevice(row.keeper, keeper));
    }
    const std::uint32_t handle = OpenDevice(row.unit);
    ASSERT_NE(handle, 0u);
    g_held = std::make_unique<HeldCallback>();
    HeldCallback& held = *g_held;
    ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(handle, &HoldFirstCall, 0), ZORV_ResultCode_Success);

    // The request's bytes reach the callback on the asking thread, once the
    // call has let go of its locks.
    CallOnThread ask([&] { return static_cast<std::uint32_t>(AskHardwareInfo(handle)); },
                     [&] { held.closeReturned.Set(); });
    ASSERT_TRUE(held.entered.WaitFor(60s));
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    const bool finishedFirst = held.finished.load();
    held.closeReturned.Set();
    EXPECT_TRUE(finishedFirst);
    ASSERT_TRUE(ask.Returned(Patience));
}

INSTANTIATE_TEST_SUITE_P(Units, CallbackRunningAcrossTheCloseTest,
                         testing::Values(UnitRow{"Device", Servo, 1, "27000001", nullptr},
                                         UnitRow{"BayWhileTheRackStaysOpen", TwoBayRack, 3, "91000001", "91000002"}),
                         RowName);

// Counts the calls of a registration racing the close of its handle that
// come once that close has returned.
struct RacedRegistration {
    std::atomic<bool> closed{false};
    std::atomic<std::uint32_t> late{0};
} g_raced;

void OnRacedPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) {
    if (g_raced.closed.load()) {
        g_raced.late.fetch_add(1);
    }
}

class RegistrationRacingACloseTest : public testing::TestWithParam<bool> {};

TEST_P(RegistrationRacingACloseTest, IsRefusedOrEndedByTheCloseAndNeverCalledAfterIt) {
    const bool reopen = GetParam();
    g_raced.late = 0;
    Testing::OpenedSimulation product;
    ASSERT_NO_FATAL_FAILURE(product.Create(TwoBayRack));
    ASSERT_TRUE(product.changes.WaitForDeviceListChanges(3, 60s));
    std::uint32_t second = 0;
    ASSERT_NO_FATAL_FAILURE(product.OpenDevice("91000002", second));

    std::uint32_t first = OpenDevice("91000001");
    for (unsigned cycle = 0; cycle < 100; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        ASSERT_NE(first, 0u);
        g_raced.closed = false;
        // Both sides start together: the registration set off by a spin,
        // not by a wake-up that would come after the close.
        std::atomic<bool> ready{false};
        std::atomic<bool> go{false};
        std::thread registering([handle = first, &ready, &go] {
            ready = true;
            while (!go.load()) {
                std::this_thread::yield();
            }
            const std::uint32_t result = ZORV_RegisterPacketHandler(handle, &OnRacedPacket, 0);
            EXPECT_TRUE(result == ZORV_ResultCode_Success || result == ZORV_ResultCode_InvalidHandle) << result;
        });
        while (!ready.load()) {
            std::this_thread::yield();
        }
        go = true;
        EXPECT_EQ(ZORV_Close(first), ZORV_ResultCode_Success);
        g_raced.closed = true;
        const std::uint32_t reopened = reopen ? OpenDevice("91000001") : 0;
        registering.join();
        // Traffic on the rack's stream reaches every packet callback of its
        // open bays.
        EXPECT_EQ(AskHardwareInfo(second), ZORV_ResultCode_Success);
        first = reopen ? reopened : OpenDevice("91000001");
    }
    EXPECT_EQ(g_raced.late.load(), 0u);
    EXPECT_EQ(ZORV_Close(first), ZORV_ResultCode_Success);
}

INSTANTIATE_TEST_SUITE_P(Reopened, RegistrationRacingACloseTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& each) {
                             return std::string(each.param ? "WithAReopen" : "WithoutAReopen");
                         });

TEST(CallbacksEndWithCloseTest, AChannelsCallbacksAreEndedBeforeItsDeviceShutsDown) {
    CallbackRecorder channelPackets;
    Testing::OpenedSimulation product;
    ASSERT_NO_FATAL_FAILURE(product.Create(TwoChannelUnit));
    ASSERT_TRUE(product.changes.WaitForDeviceListChanges(1, 60s));
    const std::uint32_t handle = OpenDevice("57000001");
    ASSERT_NE(handle, 0u);
    std::uint32_t channel = 0;
    ASSERT_EQ(ZORV_GetChannel(handle, 1, &channel), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(channel, &CallbackRecorder::OnPacketsTransceived,
                                                     channelPackets.UserData()),
              ZORV_ResultCode_Success);
    // The channel sees what its device writes, and the reply, which may
    // reach its callback after the call has returned.
    ASSERT_EQ(AskHardwareInfo(handle), ZORV_ResultCode_Success);
    ASSERT_TRUE(channelPackets.WaitForTransceived(ZORV_PacketDirection_Sent, 1, 60s));
    ASSERT_TRUE(channelPackets.WaitForTransceived(ZORV_PacketDirection_Received, 1, 60s));

    // The shutdown writes its goodbye; none of it reaches the channel's
    // callback.
    const std::size_t seen = channelPackets.TransceivedPackets().size();
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    EXPECT_EQ(channelPackets.TransceivedPackets().size(), seen);
}

// A call waiting without limit for a bay's home, made from a callback of
// the bay (on the first packet it sees).
struct WaitingHome {
    std::atomic<std::uint32_t> handle{0};
    std::atomic<bool> started{false};
    std::atomic<std::uint32_t> result{~0u};
    std::unique_ptr<Testing::Signal> returned;
} g_home;

void HomeFromCallback(const unsigned char* /*packet*/, unsigned /*length*/, ZORV_PacketDirection /*direction*/,
                      unsigned /*userData*/) {
    if (!g_home.started.exchange(true)) {
        g_home.result = ZORV_Home(g_home.handle.load(), ZORV_InfiniteWait);
        g_home.returned->Set();
    }
}

TEST(CallbacksEndWithCloseTest, ABaysWaitsEndWithTransportClosedAtItsLastCloseWhileTheRackStaysOpenAndLastAgainOnceReopened) {
    for (const bool fromCallback : {false, true}) {
        SCOPED_TRACE(fromCallback ? "from a callback of the bay" : "on a thread of its own");
        CallbackRecorder sent;
        Testing::OpenedSimulation product;
        ASSERT_NO_FATAL_FAILURE(product.Create(TwoBayMotorRack));
        ASSERT_TRUE(product.changes.WaitForDeviceListChanges(3, 60s));
        std::uint32_t second = 0;
        ASSERT_NO_FATAL_FAILURE(product.OpenDevice("104000002", second));
        const std::uint32_t first = OpenDevice("104000001");
        ASSERT_NE(first, 0u);
        ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(first, &CallbackRecorder::OnPacketsTransceived,
                                                         sent.UserData()),
                  ZORV_ResultCode_Success);
        g_home.handle = first;
        g_home.started = false;
        g_home.returned = std::make_unique<Testing::Signal>();
        if (fromCallback) {
            ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(first, &HomeFromCallback, 0), ZORV_ResultCode_Success);
        }
        CallOnThread home(
            [&] {
                if (fromCallback) {
                    // The request's bytes start the home in the callback.
                    (void)AskHardwareInfo(first);
                    return g_home.returned->WaitFor(Patience) ? g_home.result.load() : ~0u;
                }
                return static_cast<std::uint32_t>(ZORV_Home(first, ZORV_InfiniteWait));
            },
            [&] { (void)ZORV_Stop(first, ZORV_StopMode_Immediate, 0); });
        ASSERT_TRUE(sent.WaitForSentMessages(MoveHomeId, 1, Patience));
        EXPECT_EQ(ZORV_Close(first), ZORV_ResultCode_Success);
        ASSERT_TRUE(home.Returned(Patience));
        EXPECT_EQ(home.Result(), ZORV_ResultCode_TransportClosed);
        // The rack and the other bay go on.
        EXPECT_EQ(AskHardwareInfo(second), ZORV_ResultCode_Success);
        // Opened again while the rack stays open, the bay's moves wait for
        // their completion again.
        const std::uint32_t again = OpenDevice("104000001");
        ASSERT_NE(again, 0u);
        EXPECT_EQ(ZORV_Move(again, ZORV_MoveMode_Relative, 100, 60000), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_Close(again), ZORV_ResultCode_Success);
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl
