// Through the C interface, with scripted steppers on loopback TCP and
// pseudo-terminals and with simulated devices: a waiting call made in a
// callback is answered as the same call on any other thread is, for a device
// on another stream and on the callback's own, within its wait; every status
// the controllers push reaches the callbacks once, in order; and a callback
// that waits for ever holds back only a bounded part of what its controller
// keeps pushing, the rest following in order once it returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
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
namespace callbackcalls {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Wire = Testing::WiredStepper::Wire;

// What the statuses pushed by the tests are numbered from: the statuses the
// controllers send on their own (the answer to a status request) are at 0.
constexpr std::int32_t FirstNumber = 1000;
// Far beyond any wait on a loaded machine: a call that takes longer did not
// end at its wait.
constexpr auto Margin = 5s;
// For what comes eventually.
constexpr auto Eventually = 60s;

// The statuses one device's callback saw, and the calls it made.
struct Seen {
    std::mutex mutex;
    std::vector<std::int64_t> numbers;
    std::atomic<unsigned> calls{0};
    std::atomic<unsigned> timeouts{0};
    std::atomic<unsigned> otherFailures{0};
    std::atomic<Clock::rep> longestCall{0};

    void Reset() {
        std::lock_guard lock(mutex);
        numbers.clear();
        calls = 0;
        timeouts = 0;
        otherFailures = 0;
        longestCall = 0;
    }
    void Note(std::int64_t number) {
        std::lock_guard lock(mutex);
        numbers.push_back(number);
    }
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return numbers.size();
    }
    void NoteCall(ZORV_ResultCode result, Clock::duration took) {
        ++calls;
        timeouts += result == ZORV_ResultCode_Timeout ? 1 : 0;
        otherFailures += result != ZORV_ResultCode_Timeout && result != ZORV_ResultCode_Success ? 1 : 0;
        Clock::rep longest = longestCall.load();
        while (took.count() > longest && !longestCall.compare_exchange_weak(longest, took.count())) {
        }
    }
    // Waits until `count` statuses have been seen; false at `deadline`.
    bool WaitForCount(std::size_t count, Clock::time_point deadline) {
        while (Count() < count && Clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
        }
        return Count() >= count;
    }
    // Waits until `count` statuses have been seen, for as long as another
    // comes within `Eventually` of the last: a backlog drains at the
    // callbacks' pace, which a sanitized build on a loaded machine slows.
    bool WaitForCountWhileComing(std::size_t count) {
        std::size_t seen = Count();
        while (!WaitForCount(count, Clock::now() + Eventually)) {
            if (const std::size_t now = Count(); now != seen) {
                seen = now;
            } else {
                return false;
            }
        }
        return true;
    }
    // Where the statuses seen differ from FirstNumber, FirstNumber + 1, ...
    // up to `count` of them: empty when they are all there, once each, in
    // order.
    std::string Gaps(std::size_t count) {
        std::lock_guard lock(mutex);
        std::ostringstream text;
        for (std::size_t index = 0; index < std::max(count, numbers.size()); ++index) {
            const std::int64_t expected = FirstNumber + static_cast<std::int64_t>(index);
            if (index >= numbers.size() || numbers[index] != expected) {
                text << numbers.size() << " of " << count << " statuses seen; the first out of place is at "
                     << index << " (" << (index < numbers.size() ? std::to_string(numbers[index]) : "none")
                     << " in place of " << expected << ")";
                break;
            }
        }
        if (!text.str().empty()) {
            // How many never came and how many came more than once.
            std::vector<unsigned> times(count, 0);
            std::size_t foreign = 0;
            for (const std::int64_t number : numbers) {
                const std::int64_t index = number - FirstNumber;
                if (index >= 0 && static_cast<std::size_t>(index) < count) {
                    ++times[static_cast<std::size_t>(index)];
                } else {
                    ++foreign;
                }
            }
            text << "; missing " << std::count(times.begin(), times.end(), 0u) << ", doubled "
                 << std::count_if(times.begin(), times.end(), [](unsigned each) { return each > 1; })
                 << ", never pushed " << foreign;
        }
        return text.str();
    }
};

std::string WireName(Wire wire) { return wire == Wire::Tcp ? "Tcp" : "PseudoTerminal"; }

namespace twostreams {

// Every 5 ms, for 4 s.
constexpr int Pushes = 800;
constexpr std::int64_t CallWaitMs = 300;

struct Device {
    std::atomic<std::uint32_t> other{0};
    Seen seen;
};
std::array<Device, 2> g_devices;

// Each status makes a waiting call for the other device's position.
void ReadTheOther(const unsigned char* packet, unsigned length, unsigned index) {
    const std::int64_t number = Testing::StatusNumber(packet, length);
    if (number < FirstNumber) {
        return;
    }
    Device& device = g_devices.at(index);
    device.seen.Note(number);
    if (const std::uint32_t other = device.other.load(); other != 0) {
        std::int32_t position = 0;
        const auto start = Clock::now();
        const ZORV_ResultCode result = ZORV_GetPositionCounter(other, &position, CallWaitMs);
        device.seen.NoteCall(result, Clock::now() - start);
    }
}

class TwoStreamsTest : public testing::TestWithParam<Wire> {};

// Two steppers, each on its own connection, push a numbered status every
// 5 ms; each one's packet callback reads the other's position with a wait.
TEST_P(TwoStreamsTest, EveryCallIsAnsweredWithinItsWaitAndEveryStatusArrivesOnceInOrder) {
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    std::array<std::unique_ptr<Testing::WiredStepper>, 2> steppers;
    std::array<std::uint32_t, 2> handles{};
    for (unsigned index = 0; index < 2; ++index) {
        g_devices[index].seen.Reset();
        steppers[index] = std::make_unique<Testing::WiredStepper>(GetParam(), 40000601 + index);
        if (!steppers[index]->IsAvailable()) {
            GTEST_SKIP() << "no pseudo-terminal link could be made";
        }
        handles[index] = steppers[index]->Open();
        ASSERT_NE(handles[index], 0u);
    }
    for (unsigned index = 0; index < 2; ++index) {
        g_devices[index].other = handles[1 - index];
        ASSERT_EQ(ZORV_RegisterPacketHandler(handles[index], &ReadTheOther, index), ZORV_ResultCode_Success);
    }

    // A pseudo-terminal read slowly takes a push only as its reader reads:
    // bounded, so a slow library fails rather than holds the suite.
    const auto pushUntil = Clock::now() + Eventually / 2;
    int pushes = 0;
    for (; pushes < Pushes && Clock::now() < pushUntil; ++pushes) {
        for (auto& stepper : steppers) {
            ASSERT_TRUE(stepper->PushStatus(FirstNumber + pushes));
        }
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(pushes, Pushes) << "the streams stopped taking the statuses";
    const auto deadline = Clock::now() + Eventually;
    for (unsigned index = 0; index < 2; ++index) {
        g_devices[index].seen.WaitForCount(static_cast<std::size_t>(pushes), deadline);
    }
    // The last calls under way end before the counts are read.
    for (unsigned index = 0; index < 2; ++index) {
        EXPECT_EQ(ZORV_UnregisterPacketHandler(handles[index], &ReadTheOther), ZORV_ResultCode_Success);
    }
    for (unsigned index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        Seen& seen = g_devices[index].seen;
        EXPECT_EQ(seen.Gaps(static_cast<std::size_t>(pushes)), "");
        EXPECT_EQ(seen.timeouts.load(), 0u) << "of " << seen.calls.load() << " calls";
        EXPECT_EQ(seen.otherFailures.load(), 0u) << "of " << seen.calls.load() << " calls";
        EXPECT_LT(Clock::duration(seen.longestCall.load()), std::chrono::milliseconds(CallWaitMs) + Margin);
        g_devices[index].other = 0;
        EXPECT_EQ(ZORV_Close(handles[index]), ZORV_ResultCode_Success);
    }
}

INSTANTIATE_TEST_SUITE_P(Wires, TwoStreamsTest, testing::Values(Wire::Tcp, Wire::PseudoTerminal),
                         [](const testing::TestParamInfo<Wire>& each) { return WireName(each.param); });

}  // namespace twostreams

namespace owndevice {

// RackBays: the callback of a simulated rack's first bay reads the second,
// whose replies come on the same stream.
enum class Where { Tcp, PseudoTerminal, Simulation, RackBays };
// Notification: any but the stream's own two; StreamError (79): the
// connection dropped; StreamOpened (80): the stream open again after it.
enum class Callback { Packet, Notification, StreamError, StreamOpened, PacketsTransceived, Logging, DeviceList };

constexpr std::int64_t CallWaitMs = 10000;
constexpr const char* LoggedTrigger = "read-own-device-from-logging-callback";
constexpr const char* Simulated = R"({"PartNumber": "DADAZA", "SerialNumber": 27000041, "ActuatorType": "Q5KA"})";
constexpr const char* SimulatedDevice = "27000041";
constexpr const char* Rack =
    R"({"PartNumber": "WENDRB", "SerialNumber": 103000011, "Channels": [)"
    R"({"SerialNumber": 104000011, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
    R"({"SerialNumber": 104000012, "BayNumber": 2, "ActuatorType": "VARNEB"}]})";
// A simulated controller pushes no status then: a status notifies only when
// it differs from the last, and the simulation's stay the same, so a pushed
// one that came before the handler (as on a busy machine) would be the only
// one to notify. The first status is the reply to the test's first request.
constexpr ZORV_OperatingMode SimulatedModes =
    static_cast<ZORV_OperatingMode>(ZORV_OperatingMode_Default) | ZORV_OperatingMode_ManualStatusPolling;
// Created to make the device list change.
constexpr const char* Added = R"({"PartNumber": "DADAZA", "SerialNumber": 27000042, "ActuatorType": "Q5KA"})";

// The one call the first callback of the case makes.
struct OwnRead {
    std::atomic<bool> armed{false};
    std::atomic<std::uint32_t> handle{0};
    std::atomic<std::int64_t> wantedNotification{-1};
    std::atomic<std::uint32_t> result{~0u};
    std::atomic<std::int32_t> position{-1};
    std::atomic<Clock::rep> took{0};
    Testing::Signal done;
};
std::atomic<OwnRead*> g_read{nullptr};

void ReadOwnDevice() {
    OwnRead* read = g_read.load();
    if (read == nullptr || !read->armed.exchange(false)) {
        return;
    }
    std::int32_t position = -1;
    const auto start = Clock::now();
    read->result = ZORV_GetPositionCounter(read->handle.load(), &position, CallWaitMs);
    read->took = (Clock::now() - start).count();
    read->position = position;
    read->done.Set();
}

void OnPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) { ReadOwnDevice(); }

void OnNotification(const ZORV_Notification* notification, unsigned /*userData*/) {
    const OwnRead* read = g_read.load();
    if (read == nullptr) {
        return;
    }
    const std::int64_t wanted = read->wantedNotification.load();
    const bool ofTheStream = notification->id == ZORV_NotificationId_DataStreamError ||
                             notification->id == ZORV_NotificationId_DataStreamOpened;
    if (wanted < 0 ? !ofTheStream : notification->id == wanted) {
        ReadOwnDevice();
    }
}

void OnTransceived(const unsigned char* /*packet*/, unsigned /*length*/, ZORV_PacketDirection direction,
                   unsigned /*userData*/) {
    if (direction == ZORV_PacketDirection_Received) {
        ReadOwnDevice();
    }
}

void OnLogLine(const char* text, unsigned length, unsigned /*userData*/) {
    if (std::string(text, length).find(LoggedTrigger) != std::string::npos) {
        ReadOwnDevice();
    }
}

void OnDeviceListChange(ZORV_DeviceListChange /*change*/, const ZORV_DeviceInfo* /*info*/, unsigned /*userData*/) {
    ReadOwnDevice();
}

struct OwnDeviceCase {
    const char* name;
    Where where;
    Callback callback;
};

void PrintTo(const OwnDeviceCase& each, std::ostream* out) { *out << each.name; }

class OwnDeviceFromCallbackTest : public testing::TestWithParam<OwnDeviceCase> {};

// The callback reads its own device's position counter (a rack's first
// bay's, the second bay's) with a wait, as a call on the test's thread reads
// it afterwards.
TEST_P(OwnDeviceFromCallbackTest, AWaitingCallGetsTheValueAsOnAnyThread) {
    const OwnDeviceCase& param = GetParam();
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    std::unique_ptr<Testing::WiredStepper> stepper;
    std::uint32_t handle = 0;
    std::uint32_t secondBay = 0;
    if (param.where == Where::RackBays) {
        ASSERT_EQ(ZORV_CreateSimulation(Rack), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_Open("104000011", "", SimulatedModes, &handle), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_Open("104000012", "", SimulatedModes, &secondBay), ZORV_ResultCode_Success);
    } else if (param.where == Where::Simulation) {
        ASSERT_EQ(ZORV_CreateSimulation(Simulated), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_Open(SimulatedDevice, "", SimulatedModes, &handle), ZORV_ResultCode_Success);
    } else {
        stepper = std::make_unique<Testing::WiredStepper>(
            param.where == Where::Tcp ? Wire::Tcp : Wire::PseudoTerminal, 40000611);
        if (!stepper->IsAvailable()) {
            GTEST_SKIP() << "no pseudo-terminal link could be made";
        }
        handle = stepper->Open();
    }
    ASSERT_NE(handle, 0u);

    const std::uint32_t readDevice = secondBay != 0 ? secondBay : handle;
    OwnRead read;
    read.handle = readDevice;
    if (param.callback == Callback::StreamError || param.callback == Callback::StreamOpened) {
        read.wantedNotification = param.callback == Callback::StreamError ? ZORV_NotificationId_DataStreamError
                                                                          : ZORV_NotificationId_DataStreamOpened;
    }
    g_read = &read;
    switch (param.callback) {
        case Callback::Packet:
            ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &OnPacket, 0), ZORV_ResultCode_Success);
            break;
        case Callback::Notification:
        case Callback::StreamError:
        case Callback::StreamOpened:
            ASSERT_EQ(ZORV_RegisterNotificationHandler(handle, &OnNotification, 0), ZORV_ResultCode_Success);
            break;
        case Callback::PacketsTransceived:
            ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(handle, &OnTransceived, 0), ZORV_ResultCode_Success);
            break;
        case Callback::Logging:
            ASSERT_EQ(ZORV_RegisterLoggingHandler(&OnLogLine, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_All, 0),
                      ZORV_ResultCode_Success);
            break;
        case Callback::DeviceList:
            // Its calls for the devices already listed come on this thread.
            ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&OnDeviceListChange, 0), ZORV_ResultCode_Success);
            break;
    }
    read.armed = true;
    switch (param.callback) {
        case Callback::StreamError:
        case Callback::StreamOpened:
            stepper->Drop();
            break;
        case Callback::Logging:
            ASSERT_EQ(ZORV_AddUserMessageToLog(LoggedTrigger), ZORV_ResultCode_Success);
            break;
        case Callback::DeviceList:
            ASSERT_EQ(ZORV_CreateSimulation(Added), ZORV_ResultCode_Success);
            break;
        default:
            // A status from the controller, until the callback has begun.
            for (int push = 0; push < 100 && read.armed; ++push) {
                if (stepper != nullptr) {
                    stepper->PushStatus(FirstNumber + push);
                } else {
                    // What matters is the status it brings, not its result.
                    static_cast<void>(ZORV_RequestStatus(handle, ZORV_NoWait));
                }
                std::this_thread::sleep_for(100ms);
            }
            break;
    }
    const bool done = read.done.WaitFor(Eventually);
    EXPECT_TRUE(done) << "the callback never made its call";
    g_read = nullptr;
    if (param.callback == Callback::Logging) {
        EXPECT_EQ(ZORV_UnregisterLoggingHandler(&OnLogLine), ZORV_ResultCode_Success);
    }
    if (param.callback == Callback::DeviceList) {
        EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(&OnDeviceListChange), ZORV_ResultCode_Success);
    }
    if (done) {
        EXPECT_LT(Clock::duration(read.took.load()), std::chrono::milliseconds(CallWaitMs) + Margin);
        if (param.callback == Callback::StreamError) {
            // The stream is down under this one: the call gives what a call
            // on any thread gives then, without waiting out its limit.
            EXPECT_TRUE(read.result == ZORV_ResultCode_Success || read.result == ZORV_ResultCode_TransportError ||
                        read.result == ZORV_ResultCode_TransportClosed)
                << "the call gave " << read.result.load();
        } else {
            EXPECT_EQ(read.result.load(), ZORV_ResultCode_Success);
            std::int32_t position = -1;
            ASSERT_EQ(ZORV_GetPositionCounter(readDevice, &position, 60000), ZORV_ResultCode_Success);
            EXPECT_EQ(read.position.load(), position);
            if (stepper != nullptr) {
                EXPECT_EQ(position, Testing::WiredStepper::PositionCounter);
            }
        }
    }
    if (secondBay != 0) {
        EXPECT_EQ(ZORV_Close(secondBay), ZORV_ResultCode_Success);
    }
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCallback, OwnDeviceFromCallbackTest,
    testing::Values(OwnDeviceCase{"PacketTcp", Where::Tcp, Callback::Packet},
                    OwnDeviceCase{"PacketSerial", Where::PseudoTerminal, Callback::Packet},
                    OwnDeviceCase{"PacketSimulation", Where::Simulation, Callback::Packet},
                    OwnDeviceCase{"PacketRackBays", Where::RackBays, Callback::Packet},
                    OwnDeviceCase{"NotificationTcp", Where::Tcp, Callback::Notification},
                    OwnDeviceCase{"NotificationSerial", Where::PseudoTerminal, Callback::Notification},
                    OwnDeviceCase{"NotificationSimulation", Where::Simulation, Callback::Notification},
                    OwnDeviceCase{"NotificationRackBays", Where::RackBays, Callback::Notification},
                    OwnDeviceCase{"StreamErrorTcp", Where::Tcp, Callback::StreamError},
                    OwnDeviceCase{"StreamErrorSerial", Where::PseudoTerminal, Callback::StreamError},
                    OwnDeviceCase{"StreamOpenedTcp", Where::Tcp, Callback::StreamOpened},
                    OwnDeviceCase{"StreamOpenedSerial", Where::PseudoTerminal, Callback::StreamOpened},
                    OwnDeviceCase{"TransceivedTcp", Where::Tcp, Callback::PacketsTransceived},
                    OwnDeviceCase{"TransceivedSerial", Where::PseudoTerminal, Callback::PacketsTransceived},
                    OwnDeviceCase{"TransceivedSimulation", Where::Simulation, Callback::PacketsTransceived},
                    OwnDeviceCase{"LoggingTcp", Where::Tcp, Callback::Logging},
                    OwnDeviceCase{"LoggingSerial", Where::PseudoTerminal, Callback::Logging},
                    OwnDeviceCase{"LoggingSimulation", Where::Simulation, Callback::Logging},
                    OwnDeviceCase{"DeviceListTcp", Where::Tcp, Callback::DeviceList},
                    OwnDeviceCase{"DeviceListSerial", Where::PseudoTerminal, Callback::DeviceList},
                    OwnDeviceCase{"DeviceListSimulation", Where::Simulation, Callback::DeviceList}),
    [](const testing::TestParamInfo<OwnDeviceCase>& each) { return std::string(each.param.name); });

}  // namespace owndevice

namespace heldcallback {

// Statuses per write: the controller pushes as fast as the connection takes
// them.
constexpr int Batch = 50;
// 64 MB of statuses: more than the connection's buffers on both sides hold
// and far more than a library that bounds what waits for a callback holds
// back. A controller that gets all of them out was read all along.
constexpr long MostStatuses = 64L * 1024 * 1024 / 20;
// No status taken for this long: nobody reads the stream any more.
constexpr auto Stalled = 2s;
constexpr auto LeastHold = 3s;
constexpr std::int64_t CallWaitMs = 300;

struct Hold {
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool released = false;
    Seen seen;
};
std::atomic<Hold*> g_hold{nullptr};

// The first numbered status waits until the test releases it.
void WaitForRelease(const unsigned char* packet, unsigned length, unsigned /*userData*/) {
    const std::int64_t number = Testing::StatusNumber(packet, length);
    Hold* hold = g_hold.load();
    if (number < FirstNumber || hold == nullptr) {
        return;
    }
    hold->seen.Note(number);
    std::unique_lock lock(hold->mutex);
    if (!hold->holding) {
        hold->holding = true;
        hold->changed.notify_all();
        hold->changed.wait(lock, [hold] { return hold->released; });
    }
}

class HeldCallbackTest : public testing::TestWithParam<Wire> {};

TEST_P(HeldCallbackTest, WhatIsHeldBackIsBoundedAndFollowsInOrderOnceTheCallbackReturns) {
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    Testing::WiredStepper stepper(GetParam(), 40000621);
    if (!stepper.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal link could be made";
    }
    const std::uint32_t handle = stepper.Open();
    ASSERT_NE(handle, 0u);
    Hold hold;
    g_hold = &hold;
    ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &WaitForRelease, 0), ZORV_ResultCode_Success);

    std::atomic<long> pushed{0};
    std::atomic<bool> pushing{true};
    std::thread pusher([&] {
        while (pushing && pushed < MostStatuses) {
            if (!stepper.PushStatuses(FirstNumber + static_cast<std::int32_t>(pushed.load()), Batch)) {
                break;
            }
            pushed += Batch;
        }
    });
    const auto release = [&] {
        pushing = false;
        {
            std::lock_guard lock(hold.mutex);
            hold.released = true;
        }
        hold.changed.notify_all();
        pusher.join();
    };
    {
        std::unique_lock lock(hold.mutex);
        if (!hold.changed.wait_for(lock, Eventually, [&] { return hold.holding; })) {
            lock.unlock();
            release();
            g_hold = nullptr;
            FAIL() << "no status reached the callback";
        }
    }
    // The controller pushes on until the stream takes nothing more (or has
    // taken everything), for at least LeastHold.
    const auto heldAt = Clock::now();
    long seen = pushed;
    auto lastProgress = Clock::now();
    while (pushed < MostStatuses && (Clock::now() - lastProgress < Stalled || Clock::now() - heldAt < LeastHold) &&
           Clock::now() - heldAt < 2 * Eventually) {
        std::this_thread::sleep_for(50ms);
        if (const long now = pushed; now != seen) {
            seen = now;
            lastProgress = Clock::now();
        }
    }
    const bool stalled = pushed < MostStatuses && Clock::now() - lastProgress >= Stalled;
    // Calls of another thread meanwhile end at their wait.
    for (int call = 0; call < 3; ++call) {
        std::int32_t position = 0;
        const auto start = Clock::now();
        const ZORV_ResultCode result = ZORV_GetPositionCounter(handle, &position, CallWaitMs);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(CallWaitMs) + Margin);
        EXPECT_TRUE(result == ZORV_ResultCode_Success || result == ZORV_ResultCode_Timeout) << result;
    }
    release();
    RecordProperty("statusesTakenWhileHeld", std::to_string(pushed.load()));
    EXPECT_TRUE(stalled) << "the stream took " << pushed.load() << " statuses ("
                         << pushed.load() * 20 / (1024 * 1024) << " MB) while its callback waited";

    const auto total = static_cast<std::size_t>(pushed.load());
    hold.seen.WaitForCountWhileComing(total);
    EXPECT_EQ(ZORV_UnregisterPacketHandler(handle, &WaitForRelease), ZORV_ResultCode_Success);
    g_hold = nullptr;
    EXPECT_EQ(hold.seen.Gaps(total), "");
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
}

INSTANTIATE_TEST_SUITE_P(Wires, HeldCallbackTest, testing::Values(Wire::Tcp, Wire::PseudoTerminal),
                         [](const testing::TestParamInfo<Wire>& each) { return WireName(each.param); });

}  // namespace heldcallback

}  // namespace callbackcalls
}  // namespace
}  // namespace Corvelin::MotionControl
