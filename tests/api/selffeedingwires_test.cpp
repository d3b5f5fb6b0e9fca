// Through the C interface: a callback that feeds itself, of each kind that
// can (packet, packets transceived on every sent packet, notification, a
// logging callback on every traffic line at either logging interval), on
// each wire (simulated, loopback TCP, pseudo-terminal), making either a
// waiting call or a set on its own device every time it is called. The
// application's call that starts the loop returns with its own answer, the
// loop is ended by the device's close (the logging callback's by its
// unregistration), and no callback runs inside another more than two deep.
// The traffic lines of a logging callback's own calls reach the log file,
// never a logging callback. A simulated device's packet callbacks, its
// pushes' with its loop's, run one at a time on one thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/callonthread.h"
#include "support/logfilemessages.h"
#include "support/openedsimulation.h"
#include "support/signal.h"
#include "support/startedlibrary.h"
#include "support/wiredstepper.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace selffeedingwires {

using namespace std::chrono_literals;

// For what comes eventually; a failure guard, never a measure.
constexpr auto Eventually = 60s;
constexpr std::int64_t CallWaitMs = 2000;
// Turns of the loop after the application's call returned: enough to call
// it going on.
constexpr std::uint64_t TurnsAfterReturn = 20;
constexpr const char* Servo = R"({"PartNumber": "DADAZA", "SerialNumber": 27000062, "ActuatorType": "Q5KA"})";

enum class Kind { Packet, Sent, Notification, Logging };
enum class Wire { Simulated, Tcp, PseudoTerminal };
enum class Action { Wait, Set };

struct Loop {
    std::uint32_t handle = 0;
    Action action = Action::Wait;
    std::atomic<bool> returned{false};
    std::atomic<bool> closed{false};
    std::atomic<std::uint64_t> turns{0};
    std::atomic<std::uint64_t> turnsAtReturn{0};
    std::atomic<int> deepest{0};
    std::atomic<bool> calledAfterClose{false};
    // The loop's calls that were answered (each wrote its request), and
    // the traffic lines of sent packets a logging callback received.
    std::atomic<std::uint64_t> answeredCalls{0};
    std::atomic<std::uint64_t> sentLinesReceived{0};
    Testing::Signal wentOn;
};
Loop* g_loop = nullptr;

// Callbacks of this test running on this thread, one inside another.
thread_local int depth = 0;

void Turn() {
    Loop& loop = *g_loop;
    ++depth;
    int deepest = loop.deepest.load();
    while (depth > deepest && !loop.deepest.compare_exchange_weak(deepest, depth)) {
    }
    if (loop.closed) {
        loop.calledAfterClose = true;
    }
    const std::uint64_t turn = ++loop.turns;
    if (loop.returned && turn == loop.turnsAtReturn + TurnsAfterReturn) {
        loop.wentOn.Set();
    }
    if (loop.action == Action::Wait) {
        std::int32_t position = 0;
        if (ZORV_GetPositionCounter(loop.handle, &position, CallWaitMs) == ZORV_ResultCode_Success) {
            ++loop.answeredCalls;
        }
    } else if (ZORV_SetPositionCounter(loop.handle, static_cast<std::int32_t>(turn)) == ZORV_ResultCode_Success) {
        ++loop.answeredCalls;
    }
    --depth;
}

void OnPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) { Turn(); }

void OnSent(const unsigned char* /*packet*/, unsigned /*length*/, ZORV_PacketDirection direction,
            unsigned /*userData*/) {
    if (direction == ZORV_PacketDirection_Sent) {
        Turn();
    }
}

void OnNotification(const ZORV_Notification* /*notification*/, unsigned /*userData*/) { Turn(); }

// A traffic line: "<device> TX (6 bytes) [...]" for a packet sent.
bool IsSentLine(std::string_view text) { return text.find("TX (") != std::string_view::npos; }

void OnLine(const char* text, unsigned length, unsigned /*userData*/) {
    if (IsSentLine(std::string_view(text, length))) {
        ++g_loop->sentLinesReceived;
    }
    Turn();
}

ZORV_ResultCode Register(Kind kind, std::uint32_t handle) {
    switch (kind) {
        case Kind::Packet:
            return ZORV_RegisterPacketHandler(handle, &OnPacket, 0);
        case Kind::Sent:
            return ZORV_RegisterPacketsTransceivedHandler(handle, &OnSent, 0);
        case Kind::Notification:
            return ZORV_RegisterNotificationHandler(handle, &OnNotification, 0);
        case Kind::Logging:
            return ZORV_RegisterLoggingHandler(&OnLine, ZORV_LogLevel_Information,
                                               ZORV_LogCategoryFilter_Communication, 0);
    }
    return ZORV_ResultCode_Fail;
}

struct FeedingCase {
    Kind kind;
    Wire wire;
    Action action;
    // Whether each turn raises the next: a packet callback sees no packet a
    // set sends, which no controller answers, and a position read again
    // unchanged raises no notification.
    bool feeds;
    // Milliseconds; 0 writes each line as it is logged.
    int loggingInterval = 10;
};

std::string NameOf(const FeedingCase& each) {
    static const char* const kinds[] = {"Packet", "Sent", "Notification", "Logging"};
    static const char* const wires[] = {"Simulated", "Tcp", "PseudoTerminal"};
    return std::string(kinds[static_cast<int>(each.kind)]) + wires[static_cast<int>(each.wire)] +
           (each.action == Action::Wait ? "Wait" : "Set") +
           (each.kind == Kind::Logging ? "Every" + std::to_string(each.loggingInterval) + "ms" : "");
}

void PrintTo(const FeedingCase& each, std::ostream* out) { *out << NameOf(each); }

// The device of a case, opened with status on request only, so that the
// loop's packets are its own calls'.
struct OpenedDevice {
    std::optional<Testing::OpenedSimulation> simulation;
    std::optional<Testing::StartedLibrary> library;
    std::unique_ptr<Testing::WiredStepper> stepper;
    std::uint32_t handle = 0;

    void Open(Wire wire, int loggingInterval) {
        if (wire == Wire::Simulated) {
            simulation.emplace("", loggingInterval);
            const std::size_t announced = simulation->changes.DeviceListChanges().size();
            ASSERT_NO_FATAL_FAILURE(simulation->Create(Servo));
            ASSERT_TRUE(simulation->changes.WaitForDeviceListChanges(announced + 1, Eventually));
            ASSERT_NO_FATAL_FAILURE(
                simulation->OpenDevice("27000062", handle, ZORV_OperatingMode_ManualStatusPolling));
            return;
        }
        library.emplace("", loggingInterval);
        ASSERT_TRUE(library->IsStarted());
        stepper = std::make_unique<Testing::WiredStepper>(
            wire == Wire::Tcp ? Testing::WiredStepper::Wire::Tcp : Testing::WiredStepper::Wire::PseudoTerminal,
            40000662);
        if (!stepper->IsAvailable()) {
            GTEST_SKIP() << "no pseudo-terminal";
        }
        handle = stepper->Open(ZORV_OperatingMode_ManualStatusPolling);
        ASSERT_NE(handle, 0u);
    }

    ZORV_ResultCode Close() { return simulation ? simulation->Close(handle) : ZORV_Close(handle); }

    Testing::StartedLibrary& Library() { return simulation ? simulation->library : *library; }

    // How many sent packets' traffic lines the log files hold, once they
    // hold at least `expected` (or the wait has given up).
    std::uint64_t SentLinesWritten(std::uint64_t expected) {
        const auto giveUp = std::chrono::steady_clock::now() + Eventually;
        for (;;) {
            std::uint64_t written = 0;
            for (const std::string& line :
                 Testing::LogFileMessages(Library().home.Path() / "Corvelin" / "QV" / "Logs")) {
                written += IsSentLine(line) ? 1U : 0U;
            }
            if (written >= expected || std::chrono::steady_clock::now() >= giveUp) {
                return written;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
};

class SelfFeedingWiresTest : public testing::TestWithParam<FeedingCase> {};

TEST_P(SelfFeedingWiresTest, TheCallReturnsAndTheCloseEndsTheLoop) {
    const FeedingCase& feeding = GetParam();
    OpenedDevice device;
    ASSERT_NO_FATAL_FAILURE(device.Open(feeding.wire, feeding.loggingInterval));
    if (device.handle == 0) {
        return;
    }
    Loop loop;
    loop.handle = device.handle;
    loop.action = feeding.action;
    g_loop = &loop;
    ASSERT_EQ(Register(feeding.kind, device.handle), ZORV_ResultCode_Success);
    bool closed = false;
    const auto close = [&] {
        if (!closed) {
            closed = true;
            if (feeding.kind == Kind::Logging) {
                // The close logs lines too.
                EXPECT_EQ(ZORV_UnregisterLoggingHandler(&OnLine), ZORV_ResultCode_Success);
            }
            EXPECT_EQ(device.Close(), ZORV_ResultCode_Success);
            loop.closed = true;
        }
    };
    {
        // Closed by the guard should the call not return: that ends the
        // loop wherever it runs, and the test.
        Testing::CallOnThread call(
            [&] {
                std::int32_t position = 0;
                const ZORV_ResultCode result = ZORV_GetPositionCounter(device.handle, &position, CallWaitMs);
                loop.turnsAtReturn = loop.turns.load();
                loop.returned = true;
                return result;
            },
            close);
        ASSERT_TRUE(call.Returned(Eventually)) << "the call that started the loop never returned";
        EXPECT_EQ(call.Result(), ZORV_ResultCode_Success);
    }
    if (feeding.feeds) {
        EXPECT_TRUE(loop.wentOn.WaitFor(Eventually)) << "the loop stopped once the call had returned";
    }
    close();
    EXPECT_FALSE(loop.calledAfterClose.load()) << "a callback came after the close had returned";
    EXPECT_LE(loop.deepest.load(), 2) << "callbacks nested deeper than two";
    if (feeding.kind == Kind::Logging) {
        // The application's read wrote the only request a logging callback
        // may see: the loop's own reach the file alone.
        const std::uint64_t expected = loop.answeredCalls.load() + 1;
        EXPECT_GE(device.SentLinesWritten(expected), expected) << "a request of the loop's is missing from the file";
        EXPECT_LE(loop.sentLinesReceived.load(), 1u) << "a logging callback received its own calls' requests";
    }
    g_loop = nullptr;
}

constexpr FeedingCase Cases[] = {
    {Kind::Packet, Wire::Simulated, Action::Wait, true},
    {Kind::Packet, Wire::Simulated, Action::Set, false},
    {Kind::Packet, Wire::Tcp, Action::Wait, true},
    {Kind::Packet, Wire::Tcp, Action::Set, false},
    {Kind::Packet, Wire::PseudoTerminal, Action::Wait, true},
    {Kind::Packet, Wire::PseudoTerminal, Action::Set, false},
    {Kind::Sent, Wire::Simulated, Action::Wait, true},
    {Kind::Sent, Wire::Simulated, Action::Set, true},
    {Kind::Sent, Wire::Tcp, Action::Wait, true},
    {Kind::Sent, Wire::Tcp, Action::Set, true},
    {Kind::Sent, Wire::PseudoTerminal, Action::Wait, true},
    {Kind::Sent, Wire::PseudoTerminal, Action::Set, true},
    {Kind::Notification, Wire::Simulated, Action::Wait, false},
    {Kind::Notification, Wire::Simulated, Action::Set, true},
    {Kind::Notification, Wire::Tcp, Action::Wait, false},
    {Kind::Notification, Wire::Tcp, Action::Set, true},
    {Kind::Notification, Wire::PseudoTerminal, Action::Wait, false},
    {Kind::Notification, Wire::PseudoTerminal, Action::Set, true},
    // The lines a reader logs for the replies to a logging callback's read
    // raise it again: at once at interval 0, on the logging's own thread,
    // the next interval otherwise. A simulated device answers on the
    // calling thread, and a set is answered by no reply.
    {Kind::Logging, Wire::Simulated, Action::Wait, false, 0},
    {Kind::Logging, Wire::Simulated, Action::Set, false, 0},
    {Kind::Logging, Wire::Tcp, Action::Wait, true, 0},
    {Kind::Logging, Wire::Tcp, Action::Set, false, 0},
    {Kind::Logging, Wire::PseudoTerminal, Action::Wait, true, 0},
    {Kind::Logging, Wire::PseudoTerminal, Action::Set, false, 0},
    {Kind::Logging, Wire::Simulated, Action::Wait, false, 2000},
    {Kind::Logging, Wire::Simulated, Action::Set, false, 2000},
    {Kind::Logging, Wire::Tcp, Action::Wait, false, 2000},
    {Kind::Logging, Wire::Tcp, Action::Set, false, 2000},
    {Kind::Logging, Wire::PseudoTerminal, Action::Wait, false, 2000},
    {Kind::Logging, Wire::PseudoTerminal, Action::Set, false, 2000},
};

INSTANTIATE_TEST_SUITE_P(Forms, SelfFeedingWiresTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<FeedingCase>& tested) { return NameOf(tested.param); });

// A simulated servo pushing its status on every tick of the simulations'
// thread while its packet callback feeds itself: its packet callbacks run
// one at a time, on one thread, the pushed statuses' with the loop's.
struct OneAtATime {
    std::uint32_t handle = 0;
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> inside{0};
    std::atomic<int> mostInside{0};
    std::atomic<std::uint64_t> pushed{0};
    std::atomic<std::uint64_t> calls{0};
    Testing::Signal enough;
};
OneAtATime* g_oneAtATime = nullptr;

// Enough statuses pushed while the loop goes on to have met it.
constexpr std::uint64_t PushedStatuses = 20;
constexpr std::uint64_t LoopCalls = 100;
// The reply to the loop's read; any other packet is the simulation's push.
constexpr unsigned char PositionReply[] = {0x12, 0x04};

void OnPacketOneAtATime(const unsigned char* packet, unsigned length, unsigned /*userData*/) {
    OneAtATime& seen = *g_oneAtATime;
    const int inside = ++seen.inside;
    int most = seen.mostInside.load();
    while (inside > most && !seen.mostInside.compare_exchange_weak(most, inside)) {
    }
    {
        std::lock_guard lock(seen.mutex);
        seen.threads.insert(std::this_thread::get_id());
    }
    const bool reply = length >= 2 && packet[0] == PositionReply[0] && packet[1] == PositionReply[1];
    const std::uint64_t pushed = reply ? seen.pushed.load() : ++seen.pushed;
    if (++seen.calls >= LoopCalls && pushed >= PushedStatuses) {
        seen.enough.Set();
    }
    std::int32_t position = 0;
    ZORV_GetPositionCounter(seen.handle, &position, CallWaitMs);
    --seen.inside;
}

TEST(SelfFeedingOneAtATimeTest, APacketCallbackOfASimulatedDeviceRunsOnOneThreadWhileItsLoopGoesOn) {
    Testing::OpenedSimulation simulation;
    const std::size_t announced = simulation.changes.DeviceListChanges().size();
    ASSERT_NO_FATAL_FAILURE(simulation.Create(Servo));
    ASSERT_TRUE(simulation.changes.WaitForDeviceListChanges(announced + 1, Eventually));
    // Statuses pushed by the controller, on the simulations' ticks.
    std::uint32_t handle = 0;
    ASSERT_NO_FATAL_FAILURE(simulation.OpenDevice("27000062", handle, ZORV_OperatingMode_StatusPushedByController));
    OneAtATime seen;
    seen.handle = handle;
    g_oneAtATime = &seen;
    ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &OnPacketOneAtATime, 0), ZORV_ResultCode_Success);
    const bool enough = seen.enough.WaitFor(Eventually);
    EXPECT_EQ(ZORV_UnregisterPacketHandler(handle, &OnPacketOneAtATime), ZORV_ResultCode_Success);
    EXPECT_TRUE(enough) << "the loop or the pushes stopped";
    EXPECT_EQ(seen.mostInside.load(), 1) << "two packet callbacks of the device ran at once";
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.threads.size(), 1u) << "the packet callbacks ran on more than one thread";
    g_oneAtATime = nullptr;
}

}  // namespace selffeedingwires
}  // namespace
}  // namespace Corvelin::MotionControl
