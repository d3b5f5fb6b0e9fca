// Through the C interface: the callbacks that library threads raise, and
// those a stream raises on an application's thread, run where the stream's
// (or the simulations') callbacks run, in the order raised, and the waiting
// calls made there are answered: a connection failure that an application's
// write meets comes on the stream's callback thread after every status the
// stream had read, and the reopened stream's 80 follows there; a simulated
// controller's callback raised on its tick makes a move that needs the next
// ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/callonthread.h"
#include "support/loopbackcontroller.h"
#include "support/openedsimulation.h"
#include "support/signal.h"
#include "support/sourcetree.h"
#include "support/startedlibrary.h"
#include "support/wiredstepper.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace librarythreadcallbacks {

using namespace std::chrono_literals;

// For what comes eventually; a failure guard, never a measure.
constexpr auto Eventually = 60s;
constexpr std::int64_t CallWaitMs = 60000;

namespace writeerror {

constexpr std::int32_t FirstNumber = 1000;
constexpr int Statuses = 100;
// Far more than a loopback connection holds while its far end reads
// nothing: the write waits until the connection fails under it.
constexpr std::size_t WriteSize = 16 * 1024 * 1024;
// The events of the stream's own notifications, among status numbers.
constexpr std::int64_t StreamError = -ZORV_NotificationId_DataStreamError;
constexpr std::int64_t StreamOpened = -ZORV_NotificationId_DataStreamOpened;
constexpr const char* ReadmeSays =
    "A stream's error (79) runs on its callback thread after everything the stream read before it, whichever "
    "thread met the failure, an application's write included, and nothing of that connection is read after it: "
    "statuses still unread in the connection when it failed (reset, or a write not taken within its limit) can be "
    "lost, as on any drop.";

// What the callbacks saw, in the order they ran, each with its thread.
struct Seen {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::int64_t, std::thread::id>> events;
    bool holding = false;
    bool released = false;
    std::uint32_t handle = 0;
    // The waiting call made in the 80's callback.
    ZORV_ResultCode openedCall = ~0u;

    void Note(std::int64_t event) {
        std::lock_guard lock(mutex);
        events.emplace_back(event, std::this_thread::get_id());
        changed.notify_all();
    }
    void Release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    bool WaitFor(std::int64_t event) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, Eventually, [&] {
            return std::any_of(events.begin(), events.end(), [&](const auto& each) { return each.first == event; });
        });
    }
};
Seen* g_seen = nullptr;

// The first numbered status holds the stream's callbacks until released.
void OnPacket(const unsigned char* packet, unsigned length, unsigned /*userData*/) {
    const std::int64_t number = Testing::StatusNumber(packet, length);
    if (number < FirstNumber) {
        return;
    }
    g_seen->Note(number);
    std::unique_lock lock(g_seen->mutex);
    if (!g_seen->holding) {
        g_seen->holding = true;
        g_seen->changed.notify_all();
        g_seen->changed.wait(lock, [] { return g_seen->released; });
    }
}

void OnNotification(const ZORV_Notification* notification, unsigned /*userData*/) {
    if (notification->id == ZORV_NotificationId_DataStreamOpened) {
        std::int32_t position = 0;
        const ZORV_ResultCode result = ZORV_GetPositionCounter(g_seen->handle, &position, CallWaitMs);
        std::lock_guard lock(g_seen->mutex);
        g_seen->openedCall = result;
    }
    if (notification->id == ZORV_NotificationId_DataStreamError ||
        notification->id == ZORV_NotificationId_DataStreamOpened) {
        g_seen->Note(-static_cast<std::int64_t>(notification->id));
    }
}

// Where the events differ from every status in order, then 79 and 80, all
// on the thread of the first status: empty when they do not.
std::string Misplaced(const std::vector<std::pair<std::int64_t, std::thread::id>>& events,
                      std::thread::id writer) {
    std::vector<std::int64_t> expected;
    for (int index = 0; index < Statuses; ++index) {
        expected.push_back(FirstNumber + index);
    }
    expected.push_back(StreamError);
    expected.push_back(StreamOpened);
    std::ostringstream text;
    for (std::size_t index = 0; index < std::max(expected.size(), events.size()); ++index) {
        const bool there = index < events.size();
        if (index >= expected.size() || !there || events[index].first != expected[index]) {
            text << "event " << index << " is " << (there ? std::to_string(events[index].first) : "missing")
                 << " in place of " << (index < expected.size() ? std::to_string(expected[index]) : "none");
            break;
        }
        if (events[index].second != events.front().second) {
            text << "event " << events[index].first << " ran on "
                 << (events[index].second == writer ? "the writing thread" : "another thread")
                 << ", not the stream's callback thread";
            break;
        }
    }
    return text.str();
}

// The controller pushes numbered statuses while the first holds the
// callback thread; then a write of the application's meets the connection's
// reset. Once released, the callbacks run every status, then 79, then the
// reopened stream's 80, all on the callback thread, where the 80's waiting
// call is answered.
TEST(WriteErrorTest, ComesOnTheCallbackThreadAfterEveryStatusReadBeforeItAndBeforeTheReopen) {
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    Testing::WiredStepper stepper(Testing::WiredStepper::Wire::Tcp, 40000631);
    Testing::LoopbackController& controller = *stepper.Tcp();
    Seen seen;
    seen.handle = stepper.Open();
    ASSERT_NE(seen.handle, 0u);
    g_seen = &seen;
    ASSERT_EQ(ZORV_RegisterPacketHandler(seen.handle, &OnPacket, 0), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterNotificationHandler(seen.handle, &OnNotification, 0), ZORV_ResultCode_Success);
    // The callback thread is let go whatever fails below.
    struct Releaser {
        Seen& seen;
        ~Releaser() { seen.Release(); }
    } releaser{seen};

    ASSERT_TRUE(stepper.PushStatuses(FirstNumber, Statuses));
    {
        std::unique_lock lock(seen.mutex);
        ASSERT_TRUE(seen.changed.wait_for(lock, Eventually, [&] { return seen.holding; }));
    }
    // The first reply comes after every status; the second comes in a
    // later read than the first, once the reader has handed over all it
    // read before.
    for (int call = 0; call < 2; ++call) {
        std::int32_t position = 0;
        ASSERT_EQ(ZORV_GetPositionCounter(seen.handle, &position, CallWaitMs), ZORV_ResultCode_Success);
    }

    controller.HoldReading();
    std::thread::id writer;
    const std::vector<unsigned char> bytes(WriteSize, 0);
    {
        Testing::CallOnThread write(
            [&] {
                writer = std::this_thread::get_id();
                return ZORV_WritePacket(seen.handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            },
            [&] { controller.ResetConnections(); });
        // The write is under way, and cannot end before the reset (or its
        // own limit): it, not the reader, meets the failure.
        ASSERT_TRUE(controller.WaitForUnreadBytes(Eventually));
        controller.ResetConnections();
        controller.ResumeReading();
        ASSERT_TRUE(write.Returned(Eventually));
        EXPECT_EQ(write.Result(), ZORV_ResultCode_TransportError);
    }

    seen.Release();
    ASSERT_TRUE(seen.WaitFor(StreamOpened)) << "the stream did not reopen";
    EXPECT_EQ(ZORV_UnregisterNotificationHandler(seen.handle, &OnNotification), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_UnregisterPacketHandler(seen.handle, &OnPacket), ZORV_ResultCode_Success);
    {
        std::lock_guard lock(seen.mutex);
        EXPECT_EQ(Misplaced(seen.events, writer), "");
        EXPECT_NE(seen.events.front().second, std::this_thread::get_id());
        EXPECT_EQ(seen.openedCall, ZORV_ResultCode_Success);
    }
    EXPECT_EQ(ZORV_Close(seen.handle), ZORV_ResultCode_Success);
    g_seen = nullptr;

    const std::string readme = Testing::JoinedWhiteSpace(Testing::SourceTreeText("README.md"));
    EXPECT_NE(readme.find(ReadmeSays), std::string::npos) << "the README no longer says: " << ReadmeSays;
}

}  // namespace writeerror

namespace tick {

constexpr const char* Servo = R"({"PartNumber": "DADAZA", "SerialNumber": 27000051, "ActuatorType": "Q5KA"})";

struct Move {
    std::thread::id test;
    std::uint32_t handle = 0;
    std::atomic<bool> armed{false};
    std::atomic<ZORV_ResultCode> result{~0u};
    Testing::Signal done;
};
Move* g_move = nullptr;

// The first status the controller pushes on its own, on the simulations'
// tick, moves the device a little and waits for the move to complete.
void MoveOnAPushedStatus(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) {
    if (std::this_thread::get_id() == g_move->test || !g_move->armed.exchange(false)) {
        return;
    }
    g_move->result = ZORV_Move(g_move->handle, ZORV_MoveMode_Relative, 10, CallWaitMs);
    g_move->done.Set();
}

// The move completes on the ticks that follow: the tick that raised the
// callback is over by then.
TEST(TickCallbackTest, AMoveMadeInACallbackRaisedOnTheTickCompletes) {
    Testing::OpenedSimulation simulation;
    // With the controller pushing its status.
    ASSERT_NO_FATAL_FAILURE(simulation.Open(Servo, "27000051"));
    Move move;
    move.test = std::this_thread::get_id();
    move.handle = simulation.handle;
    g_move = &move;
    ASSERT_EQ(ZORV_RegisterPacketHandler(move.handle, &MoveOnAPushedStatus, 0), ZORV_ResultCode_Success);
    move.armed = true;
    // Beyond the move's own wait.
    EXPECT_TRUE(move.done.WaitFor(2 * Eventually)) << "no pushed status reached the callback";
    EXPECT_EQ(ZORV_UnregisterPacketHandler(move.handle, &MoveOnAPushedStatus), ZORV_ResultCode_Success);
    EXPECT_EQ(move.result.load(), ZORV_ResultCode_Success);
    g_move = nullptr;
}

}  // namespace tick

}  // namespace librarythreadcallbacks
}  // namespace
}  // namespace Corvelin::MotionControl
