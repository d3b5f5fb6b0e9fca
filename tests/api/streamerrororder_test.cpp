// Through the C interface, with a scripted stepper on loopback TCP whose
// connection drops (closed or reset) again and again: a stream's error (79)
// reaches the callbacks after every status the stream read before it, also
// when the failure is met by the library's own answer to one of those
// statuses, written by the thread that read them, or by an application's
// write; a drop met by the stream's callback thread, reading while no
// callback runs, is told (79) and the stream reopened (80), every time; and
// around hang-ups (TCP and pseudo-terminal) no status comes twice or out of
// order. Eight such steppers, one behind a callback that waits while its
// stream reaches its bound, keep each error between its connection's
// statuses and the next's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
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
    // Waits until a status numbered `number` or later has been seen.
    bool WaitForStatusFrom(std::int64_t number) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, Eventually, [&] {
            return std::any_of(events.rbegin(), events.rend(), [&](std::int64_t each) { return each >= number; });
        });
    }
    // The statuses seen out of their pushed order or more than once.
    std::string OutOfOrder() {
        std::lock_guard lock(mutex);
        std::ostringstream text;
        std::int64_t last = 0;
        for (const std::int64_t event : events) {
            if (event >= FirstNumber) {
                if (event <= last) {
                    text << " " << event << " after " << last << ";";
                }
                last = std::max(last, event);
            }
        }
        return text.str();
    }
};
Seen g_seen;

void OnPacket(const unsigned char* packet, unsigned length, unsigned /*userData*/) {
    if (const std::int64_t number = Testing::StatusNumber(packet, length); number >= FirstNumber) {
        g_seen.Note(number);
    }
}

// As OnPacket, and now and then slow, so that statuses wait for it.
void OnSlowPacket(const unsigned char* packet, unsigned length, unsigned /*userData*/) {
    if (const std::int64_t number = Testing::StatusNumber(packet, length); number >= FirstNumber) {
        g_seen.Note(number);
        if (number % 64 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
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
        // The stream's connection is the fake's newest before the first
        // push (see WaitForReopened).
        ASSERT_TRUE(stepper_.Tcp()->WaitForConnections(OpenConnections, Eventually));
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

    // Waits for the `drop`-th error (from 1), the reopening after it, and
    // the fake's taking of the new connection, so that a push reaches it:
    // the library's connect, and its 80, may come well before the fake
    // accepts (on a loaded machine), and the open's device search made a
    // connection of its own before the stream's, so the count of the
    // connections accepted is one ahead of the stream's.
    void WaitForReopened(int drop) {
        ASSERT_TRUE(g_seen.WaitFor(StreamError, static_cast<std::size_t>(drop))) << "drop " << drop << " untold";
        ASSERT_TRUE(g_seen.WaitFor(StreamOpened, static_cast<std::size_t>(drop))) << "drop " << drop;
        ASSERT_TRUE(
            stepper_.Tcp()->WaitForConnections(OpenConnections + static_cast<std::size_t>(drop), Eventually));
    }

    // `drops` connections in turn each get `burst` statuses and are cut at
    // once; then no status of a connection may come after its error.
    void PushEachConnectionABurstAndDropIt(int drops, int burst) {
        std::vector<std::int64_t> lastOf;
        std::int32_t next = FirstNumber;
        for (int drop = 0; drop < drops; ++drop) {
            ASSERT_TRUE(stepper_.PushStatuses(next, burst));
            Drop(drop);
            next += burst;
            lastOf.push_back(next - 1);
            WaitForReopened(drop + 1);
        }
        ExpectNoStatusAfterItsError(lastOf);
    }

    // What the open connects: the device search's connection, closed before
    // the open returns, then the stream's.
    static constexpr std::size_t OpenConnections = 2;

    // No status of the n-th connection (up to lastOf[n - 1]) after the
    // n-th error, and one error per drop.
    static void ExpectNoStatusAfterItsError(const std::vector<std::int64_t>& lastOf) {
        std::lock_guard lock(g_seen.mutex);
        std::ostringstream late;
        std::size_t error = 0;
        for (const std::int64_t event : g_seen.events) {
            if (event == StreamError) {
                ++error;
            } else if (event >= FirstNumber && error > 0 && event <= lastOf[std::min(error, lastOf.size()) - 1]) {
                late << " " << event << " after error " << error << ";";
            }
        }
        EXPECT_EQ(late.str(), "") << "statuses of a dropped connection after its error";
        EXPECT_EQ(error, lastOf.size());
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
    PushEachConnectionABurstAndDropIt(Drops, Burst);
}

// As above, while the application keeps writing (a status request without a
// wait, again and again), so that its write, on a thread that reads
// nothing, meets the drop too while the stream's threads are still at the
// connection's bytes: one of them may be on its way to read more, behind a
// long hand-over or on a loaded machine, when the error is raised.
TEST_F(StreamErrorOrderTest, EveryStatusOfADroppedConnectionComesBeforeTheErrorAWriteMeets) {
    constexpr int Drops = 12;
    constexpr int Burst = 400;
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        while (writing) {
            static_cast<void>(ZORV_RequestStatus(handle_, ZORV_NoWait));
            std::this_thread::yield();
        }
    });
    struct StopWriting {
        std::atomic<bool>& writing;
        std::thread& writer;
        ~StopWriting() {
            writing = false;
            writer.join();
        }
    } stopWriting{writing, writer};
    PushEachConnectionABurstAndDropIt(Drops, Burst);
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
        ASSERT_TRUE(stepper_.PushStatus(next));
        ASSERT_TRUE(g_seen.WaitForStatus(next));
        ++next;
        Drop(drop);
        WaitForReopened(drop + 1);
    }
}

// Statuses pushed without pause from a thread of their own while the
// connection hangs up again and again (a pseudo-terminal replaced, a TCP
// connection closed), with slow callbacks and an application's calls under
// way: what a hang-up cut off is lost, and everything else comes once, in
// the order pushed, and the stream still delivers after the last.
class AroundHangUpsTest : public testing::TestWithParam<Wire> {};

TEST_P(AroundHangUpsTest, EveryStatusComesOnceAndInOrder) {
    constexpr int HangUps = 6;
    constexpr int PerPush = 10;
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    {
        std::lock_guard lock(g_seen.mutex);
        g_seen.events.clear();
    }
    Testing::WiredStepper stepper(GetParam(), 40000711);
    if (!stepper.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal link could be made";
    }
    const std::uint32_t handle = stepper.Open();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &OnSlowPacket, 0), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterNotificationHandler(handle, &OnNotification, 0), ZORV_ResultCode_Success);

    std::atomic<bool> going{true};
    // The next number to push; a push a hang-up cuts off is not repeated.
    std::atomic<std::int32_t> next{FirstNumber};
    std::thread pusher([&] {
        while (going) {
            static_cast<void>(stepper.PushStatuses(next, PerPush));
            next += PerPush;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::thread caller([&] {
        while (going) {
            std::int32_t position = 0;
            static_cast<void>(ZORV_GetPositionCounter(handle, &position, 300));
        }
    });
    struct Stop {
        std::atomic<bool>& going;
        std::thread& pusher;
        std::thread& caller;
        ~Stop() {
            going = false;
            pusher.join();
            caller.join();
        }
    };
    {
        const Stop stop{going, pusher, caller};
        for (int hangUp = 1; hangUp <= HangUps; ++hangUp) {
            // Statuses of this connection are being delivered.
            ASSERT_TRUE(g_seen.WaitForStatusFrom(next.load())) << "hang-up " << hangUp;
            stepper.Drop();
            ASSERT_TRUE(g_seen.WaitFor(StreamOpened, static_cast<std::size_t>(hangUp))) << "hang-up " << hangUp;
        }
        EXPECT_TRUE(g_seen.WaitForStatusFrom(next.load())) << "no status after the last hang-up";
    }
    EXPECT_EQ(ZORV_UnregisterPacketHandler(handle, &OnSlowPacket), ZORV_ResultCode_Success);
    EXPECT_EQ(g_seen.OutOfOrder(), "");
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
}

INSTANTIATE_TEST_SUITE_P(Wires, AroundHangUpsTest, testing::Values(Wire::Tcp, Wire::PseudoTerminal),
                         [](const testing::TestParamInfo<Wire>& each) {
                             return each.param == Wire::Tcp ? "Tcp" : "PseudoTerminal";
                         });

// Eight steppers whose connections drop (closed or reset) round after round
// while their packet callbacks make waiting calls on their own device and
// the next, and one packet callback waits throughout, its stream holding
// back as much as it may and leaving the rest out: on every device, each
// connection's error comes after every status of that connection that is
// delivered at all and before any status of the next connection, and its
// reopening after its error.
namespace behindaheldcallback {

constexpr std::size_t Devices = 8;
// The device whose packet callback waits until the test releases it.
constexpr std::size_t HeldDevice = 0;
// Statuses of a device's n-th connection (from 0) are numbered from
// FirstNumber + n * PerConnection.
constexpr std::int32_t PerConnection = 1'000'000;
// What the open connects: see StreamErrorOrderTest.
constexpr std::size_t OpenConnections = 2;
constexpr const char* FellBehind = "Callbacks fell behind: ";

struct Device {
    explicit Device(std::uint32_t serialNumber) : stepper(Wire::Tcp, serialNumber) {}

    Testing::WiredStepper stepper;
    std::uint32_t handle = 0;
    std::mutex mutex;
    std::condition_variable changed;
    // Pushed status numbers, StreamError and StreamOpened, in the order the
    // callbacks ran.
    std::vector<std::int64_t> events;

    void Note(std::int64_t event) {
        {
            std::lock_guard lock(mutex);
            events.push_back(event);
        }
        changed.notify_all();
    }
    // Waits for `count` of `event` for as long as the device's callbacks
    // keep running.
    bool WaitFor(std::int64_t event, std::size_t count) {
        std::unique_lock lock(mutex);
        const auto counted = [&] {
            std::size_t seen = 0;
            for (const std::int64_t each : events) {
                seen += each == event ? 1 : 0;
            }
            return seen;
        };
        for (std::size_t before = events.size(); counted() < count;) {
            changed.wait_for(lock, Eventually, [&] { return counted() >= count || events.size() != before; });
            if (counted() < count && events.size() == before) {
                return false;
            }
            before = events.size();
        }
        return true;
    }
    // Every status that came behind the wrong error, and every opening
    // before its error.
    std::string OutOfOrder() {
        std::lock_guard lock(mutex);
        std::ostringstream text;
        std::int64_t errors = 0;
        std::int64_t openings = 0;
        for (const std::int64_t event : events) {
            if (event == StreamError) {
                ++errors;
            } else if (event == StreamOpened) {
                if (++openings > errors) {
                    text << " opening " << openings << " before its error;";
                }
            } else if (const std::int64_t connection = (event - FirstNumber) / PerConnection;
                       connection != errors) {
                text << " status " << event << " of connection " << connection << " after " << errors
                     << " errors;";
            }
        }
        return text.str();
    }
};

std::array<Device*, Devices> g_devices{};

// The held device's packet callback waits here from its first status on.
struct Hold {
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool released = false;

    void Release() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
    bool WaitUntilHolding() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, Eventually, [this] { return holding; });
    }
};
Hold g_hold;

void OnPacket(const unsigned char* packet, unsigned length, unsigned index) {
    const std::int64_t number = Testing::StatusNumber(packet, length);
    if (number < FirstNumber) {
        return;
    }
    g_devices[index]->Note(number);
    if (index == HeldDevice) {
        std::unique_lock lock(g_hold.mutex);
        g_hold.holding = true;
        g_hold.changed.notify_all();
        g_hold.changed.wait(lock, [] { return g_hold.released; });
        return;
    }
    // Now and then a waiting call on this device and on the next (the held
    // one's among them), answered or cut off by a drop.
    if (number % 16 == 0) {
        std::int32_t position = 0;
        static_cast<void>(ZORV_GetPositionCounter(g_devices[index]->handle, &position, 300));
        static_cast<void>(ZORV_GetPositionCounter(g_devices[(index + 1) % Devices]->handle, &position, 300));
    }
}

void OnNotification(const ZORV_Notification* notification, unsigned index) {
    if (notification->id == ZORV_NotificationId_DataStreamError) {
        g_devices[index]->Note(StreamError);
    } else if (notification->id == ZORV_NotificationId_DataStreamOpened) {
        g_devices[index]->Note(StreamOpened);
    }
}

// The held device's callbacks fall behind as far as its stream holds (the
// bound), and beyond: its connections are dropped while calls are being left
// out, and each error still comes behind every status of its connection
// that is held and ahead of the next connection's.
TEST(StreamErrorBehindAHeldCallbackTest, EachErrorComesBetweenItsConnectionsStatusesOnEveryDevice) {
    constexpr int Drops = 3;
    constexpr int Burst = 300;
    // Statuses per write while the held stream is filled to its bound.
    constexpr int FloodBatch = 500;
    // Far more than the bound holds: only ends a test whose stream never
    // says it left calls out.
    constexpr std::int32_t MostFlood = 400'000;
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    std::vector<std::unique_ptr<Device>> devices;
    for (std::size_t index = 0; index < Devices; ++index) {
        devices.push_back(std::make_unique<Device>(40000791 + static_cast<std::uint32_t>(index)));
        g_devices[index] = devices.back().get();
    }
    g_hold.holding = false;
    g_hold.released = false;
    // Also when a step fails: the held callback returns, and no callback
    // runs once the devices are gone.
    struct CloseAll {
        std::vector<std::unique_ptr<Device>>& devices;
        ~CloseAll() {
            g_hold.Release();
            for (const auto& device : devices) {
                if (device->handle != 0) {
                    EXPECT_EQ(ZORV_Close(device->handle), ZORV_ResultCode_Success);
                }
            }
            g_devices = {};
        }
    } const closeAll{devices};
    for (std::size_t index = 0; index < Devices; ++index) {
        Device& device = *devices[index];
        device.handle = device.stepper.Open();
        ASSERT_NE(device.handle, 0u);
        ASSERT_TRUE(device.stepper.Tcp()->WaitForConnections(OpenConnections, Eventually));
    }
    for (std::size_t index = 0; index < Devices; ++index) {
        const auto userData = static_cast<unsigned>(index);
        ASSERT_EQ(ZORV_RegisterPacketHandler(devices[index]->handle, &OnPacket, userData), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_RegisterNotificationHandler(devices[index]->handle, &OnNotification, userData),
                  ZORV_ResultCode_Success);
    }
    Device& held = *devices[HeldDevice];
    ASSERT_TRUE(held.stepper.PushStatus(FirstNumber));
    ASSERT_TRUE(g_hold.WaitUntilHolding());
    // Filled until the stream leaves calls out.
    bool told = false;
    for (std::int32_t next = FirstNumber + 1; !told && next < FirstNumber + MostFlood; next += FloodBatch) {
        ASSERT_TRUE(held.stepper.PushStatuses(next, FloodBatch));
        told = library.events.WaitForEventsContaining(FellBehind, 1, 0ms);
    }
    ASSERT_TRUE(told || library.events.WaitForEventsContaining(FellBehind, 1, Eventually))
        << "the held stream never left a call out";

    for (int drop = 0; drop < Drops; ++drop) {
        const std::int32_t first = FirstNumber + drop * PerConnection + (drop == 0 ? MostFlood : 0);
        for (const auto& device : devices) {
            ASSERT_TRUE(device->stepper.PushStatuses(first, Burst));
        }
        for (const auto& device : devices) {
            if (drop % 2 == 0) {
                device->stepper.Tcp()->CloseConnections();
            } else {
                device->stepper.Tcp()->ResetConnections();
            }
        }
        // Reconnected: what is pushed next goes to the next connection.
        for (const auto& device : devices) {
            ASSERT_TRUE(device->stepper.Tcp()->WaitForConnections(OpenConnections + static_cast<std::size_t>(drop) + 1,
                                                                  Eventually))
                << "drop " << drop;
        }
    }
    for (const auto& device : devices) {
        ASSERT_TRUE(device->stepper.PushStatuses(FirstNumber + Drops * PerConnection, Burst));
    }
    g_hold.Release();
    for (std::size_t index = 0; index < Devices; ++index) {
        Device& device = *devices[index];
        EXPECT_TRUE(device.WaitFor(StreamError, Drops)) << "device " << index;
        EXPECT_TRUE(device.WaitFor(StreamOpened, Drops)) << "device " << index;
        EXPECT_EQ(device.OutOfOrder(), "") << "device " << index;
    }
}

}  // namespace behindaheldcallback

}  // namespace streamerrororder
}  // namespace
}  // namespace Corvelin::MotionControl
