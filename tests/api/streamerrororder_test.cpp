// Through the C interface, with a scripted stepper on loopback TCP whose
// connection drops (closed or reset) again and again: a stream's error (79)
// reaches the callbacks after every status the stream read before it, also
// when the failure is met by the library's own answer to one of those
// statuses, written by the thread that read them; and a drop met by the
// stream's callback thread, reading while no callback runs, is told (79)
// and the stream reopened (80), every time.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/loopbackcontroller.h"
#include "support/startedlibrary.h"
#include "support/wiredstepper.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace streamerrororder {

using namespace std::chrono_literals;
using Wire = Testing::WiredStepper::Wire;

// A failure guard only: every wait ends on its condition.
constexpr auto Eventually = 60s;
// Statuses are numbered from here; the controller's own answers carry 0.
constexpr std::int32_t FirstNumber = 1000;
// What the callbacks record for the stream's own news.
constexpr std::int64_t StreamError = -79;
constexpr std::int64_t StreamOpened = -80;

// What the device's callbacks saw, in the order they ran: pushed status
// numbers, StreamError and StreamOpened.
struct Seen {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::int64_t> events;

    void Note(std::int64_t event) {
        {
            std::lock_guard lock(mutex);
            events.push_back(event);
        }
        changed.notify_all();
    }
    std::size_t Count(std::int64_t event) {
        std::size_t count = 0;
        for (const std::int64_t each : events) {
            count += each == event ? 1 : 0;
        }
        return count;
    }
    // Waits until `count` of `event` have been seen; false after Eventually.
    bool WaitFor(std::int64_t event, std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, Eventually, [&] { return Count(event) >= count; });
    }
    bool WaitForStatus(std::int64_t number) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, Eventually, [&] { return !events.empty() && events.back() >= number; });
    }
};
Seen g_seen;

void OnPacket(const unsigned char* packet, unsigned length, unsigned /*userData*/) {
    if (const std::int64_t number = Testing::StatusNumber(packet, length); number >= FirstNumber) {
        g_seen.Note(number);
    }
}

void OnNotification(const ZORV_Notification* notification, unsigned /*userData*/) {
    if (notification->id == ZORV_NotificationId_DataStreamError) {
        g_seen.Note(StreamError);
    } else if (notification->id == ZORV_NotificationId_DataStreamOpened) {
        g_seen.Note(StreamOpened);
    }
}

class StreamErrorOrderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library_.IsStarted());
        {
            std::lock_guard lock(g_seen.mutex);
            g_seen.events.clear();
        }
        handle_ = stepper_.Open();
        ASSERT_NE(handle_, 0u);
        ASSERT_EQ(ZORV_RegisterPacketHandler(handle_, &OnPacket, 0), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_RegisterNotificationHandler(handle_, &OnNotification, 0), ZORV_ResultCode_Success);
    }

    void TearDown() override {
        if (handle_ != 0) {
            EXPECT_EQ(ZORV_Close(handle_), ZORV_ResultCode_Success);
        }
    }

    // Cuts the connection, with an orderly close on even drops and a reset
    // on odd ones.
    void Drop(int drop) {
        if (drop % 2 == 0) {
            stepper_.Tcp()->CloseConnections();
        } else {
            stepper_.Tcp()->ResetConnections();
        }
    }

    // Waits for the `drop`-th error (from 1) and the reopening after it.
    void WaitForReopened(int drop) {
        ASSERT_TRUE(g_seen.WaitFor(StreamError, static_cast<std::size_t>(drop))) << "drop " << drop << " untold";
        ASSERT_TRUE(g_seen.WaitFor(StreamOpened, static_cast<std::size_t>(drop))) << "drop " << drop;
        ASSERT_TRUE(stepper_.Tcp()->WaitForConnections(static_cast<std::size_t>(drop) + 1, Eventually));
    }

    Testing::StartedLibrary library_;
    Testing::WiredStepper stepper_{Wire::Tcp, 40000701};
    std::uint32_t handle_ = 0;
};

// Each connection gets a burst of statuses larger than one read and is cut
// at once: the library is still answering the first read's statuses, one
// by one, when its answer meets the cut, so the error is met by the thread
// that read them, in the middle of their hand-over. Whatever of a
// connection's statuses arrives, arrives before that connection's error.
TEST_F(StreamErrorOrderTest, EveryStatusOfADroppedConnectionComesBeforeItsError) {
    constexpr int Drops = 4;
    constexpr int Burst = 400;
    std::vector<std::int64_t> lastOf;
    std::int32_t next = FirstNumber;
    for (int drop = 0; drop < Drops; ++drop) {
        ASSERT_TRUE(stepper_.PushStatuses(next, Burst));
        Drop(drop);
        next += Burst;
        lastOf.push_back(next - 1);
        WaitForReopened(drop + 1);
    }
    std::lock_guard lock(g_seen.mutex);
    std::ostringstream late;
    int error = 0;
    for (std::size_t index = 0; index < g_seen.events.size(); ++index) {
        const std::int64_t event = g_seen.events[index];
        if (event == StreamError) {
            ++error;
        } else if (event >= FirstNumber && error > 0 && event <= lastOf[static_cast<std::size_t>(error - 1)]) {
            late << " " << event << " after error " << error << ";";
        }
    }
    EXPECT_EQ(late.str(), "") << "statuses of a dropped connection after its error";
    EXPECT_EQ(error, Drops);
}

// No status is pushed at the drop: the connection is read by the stream's
// callback thread, which runs no callback then, and meets the cut itself.
// It hands the failure to the stream's reader, whose error path tells it
// and reopens the stream.
TEST_F(StreamErrorOrderTest, ADropMetWhileNoCallbackRunsIsToldAndTheStreamReopens) {
    constexpr int Drops = 3;
    std::int32_t next = FirstNumber;
    for (int drop = 0; drop < Drops; ++drop) {
        // The callback thread is running, and is idle once this has come.
        // Pushed once the fake has a live connection: it may still hold the
        // one the library let go of while reopening.
        const auto until = std::chrono::steady_clock::now() + Eventually;
        bool pushed = false;
        while (!(pushed = stepper_.PushStatus(next)) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(pushed);
        ASSERT_TRUE(g_seen.WaitForStatus(next));
        ++next;
        Drop(drop);
        WaitForReopened(drop + 1);
    }
}

}  // namespace streamerrororder
}  // namespace
}  // namespace Corvelin::MotionControl
