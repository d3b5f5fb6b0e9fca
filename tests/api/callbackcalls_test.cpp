// Through the C interface, with scripted steppers on loopback TCP and
// pseudo-terminals and with simulated devices: a waiting call made in a
// callback is answered as the same call on any other thread is, for a device
// on another stream and on the callback's own, within its wait; every status
// the controllers push reaches the callbacks once, in order, also after a
// slow callback; and a callback that waits for ever holds back only a
// bounded part of what its controller keeps pushing, while the stream reads
// on, telling with its count what it left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/processstalls.h"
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
// The wait of the reads made while statuses stream in. A read that timed out
// although its answer was out in the first half of its wait missed it
// (WiredStepper::AnsweredWithin): the second left to wake, read and hand the
// answer over is met by a loaded machine's starved threads, while a reply
// held behind a slow callback (seconds) or never read still misses it.
constexpr std::int64_t StreamingCallWaitMs = 2000;

// The statuses one device's callback saw, and the calls it made.
struct Seen {
    std::mutex mutex;
    std::vector<std::int64_t> numbers;
    std::atomic<unsigned> calls{0};
    std::atomic<unsigned> timeouts{0};
    std::atomic<unsigned> otherFailures{0};
    std::atomic<unsigned> wrongValues{0};
    std::atomic<Clock::rep> longestCall{0};
    // When each call that timed out began (under `mutex`), but for those
    // excused (Excuse).
    std::vector<Clock::time_point> timedOut;
    unsigned excused = 0;
    // Reads that ended without their answer: the controller was still late
    // at the guard.
    std::atomic<unsigned> unanswered{0};
    // A read missed its answer once, and was made again.
    std::atomic<bool> missedOnce{false};
    // A read missed its answer again, or the test is ending: no more calls.
    std::atomic<bool> stop{false};
    // The longest time from an answer's going out to its read's return: how
    // long a loaded machine took to wake, read and hand an answer over.
    std::atomic<Clock::rep> longestHandOver{0};

    void Reset() {
        std::lock_guard lock(mutex);
        numbers.clear();
        calls = 0;
        timeouts = 0;
        otherFailures = 0;
        wrongValues = 0;
        longestCall = 0;
        timedOut.clear();
        excused = 0;
        unanswered = 0;
        missedOnce = false;
        stop = false;
        longestHandOver = 0;
    }
    void Note(std::int64_t number) {
        std::lock_guard lock(mutex);
        numbers.push_back(number);
    }
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return numbers.size();
    }
    void NoteCall(ZORV_ResultCode result, Clock::time_point start, Clock::duration took) {
        ++calls;
        timeouts += result == ZORV_ResultCode_Timeout ? 1 : 0;
        otherFailures += result != ZORV_ResultCode_Timeout && result != ZORV_ResultCode_Success ? 1 : 0;
        Clock::rep longest = longestCall.load();
        while (took.count() > longest && !longestCall.compare_exchange_weak(longest, took.count())) {
        }
        if (result == ZORV_ResultCode_Timeout) {
            std::lock_guard lock(mutex);
            timedOut.push_back(start);
        }
    }
    // The read begun at `start` timed out while this process was not run:
    // judged by the read made again, not as a miss.
    void Excuse(Clock::time_point start) {
        std::lock_guard lock(mutex);
        if (const auto found = std::find(timedOut.begin(), timedOut.end(), start); found != timedOut.end()) {
            timedOut.erase(found);
            ++excused;
        }
    }
    // Notes the hand-over of the answer to a read of `stepper` begun at
    // `start` that has just returned with it.
    void NoteHandOver(const Testing::WiredStepper& stepper, Clock::time_point start) {
        const Clock::time_point returned = Clock::now();
        for (const Testing::WiredStepper::Answer& answer : stepper.PositionAnswers()) {
            if (answer.taken >= start) {
                const Clock::rep took = (returned - answer.written).count();
                Clock::rep longest = longestHandOver.load();
                while (took > longest && !longestHandOver.compare_exchange_weak(longest, took)) {
                }
                return;
            }
        }
    }
    unsigned Excused() {
        std::lock_guard lock(mutex);
        return excused;
    }
    long long LongestHandOverMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration(longestHandOver.load())).count();
    }
    // The calls that timed out although `stepper` had its answer out
    // early in their wait (WiredStepper::AnsweredWithin): the library
    // missed it. Told once every answer is
    // in, so that none written before its wait ended is left out.
    std::size_t Missed(const Testing::WiredStepper& stepper, std::chrono::milliseconds wait) {
        std::lock_guard lock(mutex);
        return static_cast<std::size_t>(std::count_if(timedOut.begin(), timedOut.end(), [&](Clock::time_point start) {
            return stepper.AnsweredWithin(start, wait);
        }));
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

// Reads the position of `stepper`, opened as `handle`, with a wait of
// `waitMs`, noting each call in `seen`. The wait is the library's; whether a
// Timeout is one is told from the controller's side: a call that timed out
// while the controller's answer went out only after its wait (a starved
// controller on a loaded machine) is made again, until it is answered or the
// guard passes, and so is one that timed out while this process was not
// run for a quarter of its wait or more (ProcessStalls: starved itself);
// one that timed out while an answer was out early in its wait missed it
// (Seen::Missed): the first such miss is made again, once, as one late
// answer among thousands on a loaded machine, while a second (an answer
// held behind a callback or never read misses every read) ends the calls.
ZORV_ResultCode ReadPosition(std::uint32_t handle, const Testing::WiredStepper& stepper, std::int64_t waitMs,
                             Seen& seen) {
    const auto guard = Clock::now() + Eventually;
    // Watching from here on.
    static_cast<void>(Testing::ProcessStalls::Instance());
    while (true) {
        std::int32_t position = 0;
        const auto start = Clock::now();
        const ZORV_ResultCode result = ZORV_GetPositionCounter(handle, &position, waitMs);
        seen.NoteCall(result, start, Clock::now() - start);
        if (result == ZORV_ResultCode_Success) {
            seen.NoteHandOver(stepper, start);
        }
        if (result == ZORV_ResultCode_Success && position != Testing::WiredStepper::PositionCounter) {
            ++seen.wrongValues;
        }
        if (result != ZORV_ResultCode_Timeout || seen.stop) {
            return result;
        }
        if (stepper.AnsweredWithin(start, std::chrono::milliseconds(waitMs))) {
            // Missed, unless the machine left this process unrun for a
            // quarter of the wait or more: the read is then made again.
            // So is the first miss of a run, once: an answer held behind a
            // callback, or never read, misses the next read too.
            if (Testing::ProcessStalls::Instance().StalledWithin(start, Clock::now()) >=
                std::chrono::milliseconds(waitMs) / 4) {
                seen.Excuse(start);
            } else if (seen.missedOnce.exchange(true)) {
                seen.stop = true;
                return result;
            }
        }
        if (Clock::now() >= guard) {
            ++seen.unanswered;
            seen.stop = true;
            return result;
        }
    }
}

// Judges the reads noted in `seen` of `stepper` with a wait of `waitMs`:
// each ended with its answer, 0, and none missed an answer given in time
// but for one, once, whose read made again was answered (see ReadPosition).
void ExpectEveryReadAnswered(Seen& seen, const Testing::WiredStepper& stepper, std::int64_t waitMs) {
    const std::size_t missed = seen.Missed(stepper, std::chrono::milliseconds(waitMs));
    const std::string of = "of " + std::to_string(seen.calls.load()) + " calls, " +
                           std::to_string(seen.timeouts.load()) + " timed out (" + std::to_string(seen.Excused()) +
                           " while this process was not run, " + std::to_string(missed) +
                           " with an answer out early); the longest hand-over of an " + "answer took " +
                           std::to_string(seen.LongestHandOverMs()) + " ms";
    // A second miss stays counted here, as the first does.
    EXPECT_LE(missed, 1u) << of;
    EXPECT_EQ(seen.unanswered.load(), 0u) << of;
    EXPECT_EQ(seen.otherFailures.load(), 0u) << of;
    EXPECT_EQ(seen.wrongValues.load(), 0u) << of;
    // A guard against a call that waits on: far beyond any wait.
    EXPECT_LT(Clock::duration(seen.longestCall.load()), std::chrono::milliseconds(waitMs) + Margin);
}

namespace twostreams {

// Every 5 ms, for 4 s.
constexpr int Pushes = 800;
constexpr std::int64_t CallWaitMs = StreamingCallWaitMs;

struct Device {
    std::atomic<std::uint32_t> other{0};
    std::atomic<const Testing::WiredStepper*> otherStepper{nullptr};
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
    const Testing::WiredStepper* const otherStepper = device.otherStepper.load();
    if (const std::uint32_t other = device.other.load(); other != 0 && otherStepper != nullptr && !device.seen.stop) {
        static_cast<void>(ReadPosition(other, *otherStepper, CallWaitMs, device.seen));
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
    // However the test ends, no callback is left calling.
    struct Unregister {
        std::array<std::uint32_t, 2>& handles;
        ~Unregister() {
            for (unsigned index = 0; index < 2; ++index) {
                g_devices[index].seen.stop = true;
                static_cast<void>(ZORV_UnregisterPacketHandler(handles[index], &ReadTheOther));
                g_devices[index].other = 0;
                g_devices[index].otherStepper = nullptr;
            }
        }
    } unregister{handles};
    for (unsigned index = 0; index < 2; ++index) {
        g_devices[index].other = handles[1 - index];
        g_devices[index].otherStepper = steppers[1 - index].get();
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
    for (unsigned index = 0; index < 2; ++index) {
        g_devices[index].seen.WaitForCountWhileComing(static_cast<std::size_t>(pushes));
    }
    // The last calls under way end before the counts are read.
    for (unsigned index = 0; index < 2; ++index) {
        EXPECT_EQ(ZORV_UnregisterPacketHandler(handles[index], &ReadTheOther), ZORV_ResultCode_Success);
    }
    for (unsigned index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        Seen& seen = g_devices[index].seen;
        EXPECT_EQ(seen.Gaps(static_cast<std::size_t>(pushes)), "");
        ExpectEveryReadAnswered(seen, *steppers[1 - index], CallWaitMs);
        EXPECT_GE(seen.calls.load(), static_cast<unsigned>(pushes));
    }
    for (unsigned index = 0; index < 2; ++index) {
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
// Ten seconds of a controller pushing 1,000 a second: all held while the
// callback waits.
constexpr long HeldStatuses = 12000;
// 16 MB of statuses: more than the connection's buffers on both sides and
// far more than a delivery holds. A library that left nothing out while its
// callback waits would hold every one of them.
constexpr long MostStatuses = 16L * 1024 * 1024 / 20;
constexpr const char* FellBehind = "Callbacks fell behind: ";

struct Hold {
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool released = false;
    Seen seen;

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

// The callbacks the "Callbacks fell behind:" Warnings logged so far say
// were left out, and how many Warnings said so.
std::pair<long, int> ToldLeftOut(const Testing::CallbackRecorder& events) {
    long total = 0;
    int warnings = 0;
    for (const std::string& event : events.Events()) {
        if (event.rfind(FellBehind, 0) == 0) {
            total += std::stol(event.substr(std::string(FellBehind).size()));
            ++warnings;
        }
    }
    return {total, warnings};
}

// The library started and a wired stepper opened, its packet callback
// registered and the first numbered status pushed to it.
struct HeldStepper {
    HeldStepper(Wire wire, std::uint32_t serialNumber) : stepper(wire, serialNumber) {}

    // False when a step failed.
    bool Open(ZORV_PacketCallback callback, std::uint32_t operatingMode = 0) {
        handle = library.IsStarted() ? stepper.Open(operatingMode) : 0;
        return handle != 0 && ZORV_RegisterPacketHandler(handle, callback, 0) == ZORV_ResultCode_Success &&
               stepper.PushStatus(FirstNumber);
    }

    Testing::StartedLibrary library;
    Testing::WiredStepper stepper;
    std::uint32_t handle = 0;
};

class HeldCallbackTest : public testing::TestWithParam<Wire> {};

// A callback holds its stream's delivery while the controller pushes 12,000
// statuses: the stream reads on (a reply behind them all reaches its call),
// and once the callback returns every status follows, once and in order,
// none left out.
TEST_P(HeldCallbackTest, TenSecondsOfStatusesHeldBackAreAllDeliveredInOrderWhileTheStreamReadsOn) {
    HeldStepper held(GetParam(), 40000621);
    if (!held.stepper.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal link could be made";
    }
    Testing::StartedLibrary& library = held.library;
    Testing::WiredStepper& stepper = held.stepper;
    const std::uint32_t& handle = held.handle;
    Hold hold;
    g_hold = &hold;
    ASSERT_TRUE(held.Open(&WaitForRelease));
    if (!hold.WaitUntilHolding()) {
        hold.Release();
        g_hold = nullptr;
        FAIL() << "no status reached the callback";
    }
    long pushed = 1;
    while (pushed < HeldStatuses && stepper.PushStatuses(FirstNumber + static_cast<std::int32_t>(pushed), Batch)) {
        pushed += Batch;
    }
    EXPECT_GE(pushed, HeldStatuses);
    // Its reply comes behind every status pushed.
    std::int32_t position = 0;
    EXPECT_EQ(ZORV_GetPositionCounter(handle, &position, 60000), ZORV_ResultCode_Success);
    EXPECT_EQ(position, Testing::WiredStepper::PositionCounter);
    hold.Release();

    const auto total = static_cast<std::size_t>(pushed);
    hold.seen.WaitForCountWhileComing(total);
    EXPECT_EQ(ZORV_UnregisterPacketHandler(handle, &WaitForRelease), ZORV_ResultCode_Success);
    g_hold = nullptr;
    EXPECT_EQ(hold.seen.Gaps(total), "");
    EXPECT_EQ(ToldLeftOut(library.events).second, 0);
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
}

// A callback waits for ever while the controller floods: the stream keeps
// reading, holds back a bounded part and tells, with its count, what it left
// out; once the callback returns, the statuses held follow in order, and
// with the ones told they make up every status pushed.
TEST_P(HeldCallbackTest, ACallbackThatWaitsForEverHoldsBackABoundAndTellsWhatItLeftOut) {
    HeldStepper held(GetParam(), 40000622);
    if (!held.stepper.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal link could be made";
    }
    Testing::StartedLibrary& library = held.library;
    Testing::WiredStepper& stepper = held.stepper;
    const std::uint32_t& handle = held.handle;
    Hold hold;
    g_hold = &hold;
    // No status request of the library's own: every packet is one pushed.
    ASSERT_TRUE(held.Open(&WaitForRelease, ZORV_OperatingMode_ManualStatusPolling));
    if (!hold.WaitUntilHolding()) {
        hold.Release();
        g_hold = nullptr;
        FAIL() << "no status reached the callback";
    }
    std::atomic<long> pushed{1};
    std::atomic<bool> pushing{true};
    std::thread pusher([&] {
        while (pushing && pushed < MostStatuses &&
               stepper.PushStatuses(FirstNumber + static_cast<std::int32_t>(pushed.load()), Batch)) {
            pushed += Batch;
        }
    });
    // Told while the callback still waits. The Warning comes behind the log
    // lines logged before it, which a sanitized build on a loaded machine
    // writes out slowly: waited for as long as lines keep coming.
    bool told = false;
    for (std::size_t lines = library.events.Events().size();;) {
        told = library.events.WaitForEventsContaining(FellBehind, 1, Eventually);
        const std::size_t now = library.events.Events().size();
        if (told || now == lines) {
            break;
        }
        lines = now;
    }
    pushing = false;
    pusher.join();
    const long tellingCount = ToldLeftOut(library.events).first;
    hold.Release();
    EXPECT_TRUE(told) << "the stream took " << pushed.load() << " statuses while its callback waited, telling "
                      << "of none left out";
    EXPECT_GT(tellingCount, 0);

    // The rest is told once the delivery has caught up, for as long as
    // statuses or lines keep coming.
    auto deadline = Clock::now() + Eventually;
    for (std::size_t progress = 0; static_cast<long>(hold.seen.Count()) + ToldLeftOut(library.events).first < pushed;) {
        if (const std::size_t now = hold.seen.Count() + library.events.Events().size(); now != progress) {
            progress = now;
            deadline = Clock::now() + Eventually;
        } else if (Clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(ZORV_UnregisterPacketHandler(handle, &WaitForRelease), ZORV_ResultCode_Success);
    g_hold = nullptr;
    const auto delivered = static_cast<long>(hold.seen.Count());
    EXPECT_EQ(delivered + ToldLeftOut(library.events).first, pushed.load());
    RecordProperty("statusesHeld", std::to_string(delivered));
    // Held: ten seconds' worth and more, each once and in order; never all.
    EXPECT_GE(delivered, HeldStatuses);
    EXPECT_LT(delivered, pushed.load());
    {
        std::lock_guard lock(hold.seen.mutex);
        // Rising: each once, in order.
        EXPECT_EQ(std::adjacent_find(hold.seen.numbers.begin(), hold.seen.numbers.end(), std::greater_equal<>()),
                  hold.seen.numbers.end());
    }
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
}

INSTANTIATE_TEST_SUITE_P(Wires, HeldCallbackTest, testing::Values(Wire::Tcp, Wire::PseudoTerminal),
                         [](const testing::TestParamInfo<Wire>& each) { return WireName(each.param); });

}  // namespace heldcallback

namespace slowmoment {

// Every 5 ms; 1,400 arrive while one callback takes its time (7 s).
constexpr int HeldPushes = 1400;
// Pushed once the delivery has caught up.
constexpr int LaterPushes = 20;
constexpr std::int64_t CallWaitMs = StreamingCallWaitMs;

struct Stepper {
    std::atomic<std::uint32_t> handle{0};
    std::atomic<const Testing::WiredStepper*> wired{nullptr};
    Seen seen;
    Testing::Signal holding;
    Testing::Signal released;
    // The result of the own-device read each status made, by its index.
    std::mutex mutex;
    std::vector<ZORV_ResultCode> results;
};
std::atomic<Stepper*> g_stepper{nullptr};

// Each status reads its own device's position with a wait; the first waits
// until the test releases it.
void ReadOwnPosition(const unsigned char* packet, unsigned length, unsigned /*userData*/) {
    const std::int64_t number = Testing::StatusNumber(packet, length);
    Stepper* stepper = g_stepper.load();
    if (number < FirstNumber || stepper == nullptr) {
        return;
    }
    stepper->seen.Note(number);
    if (number == FirstNumber) {
        stepper->holding.Set();
        stepper->released.WaitFor(2 * Eventually);
        return;
    }
    const Testing::WiredStepper* const wired = stepper->wired.load();
    if (wired == nullptr || stepper->seen.stop) {
        return;
    }
    const ZORV_ResultCode result = ReadPosition(stepper->handle.load(), *wired, CallWaitMs, stepper->seen);
    std::lock_guard lock(stepper->mutex);
    stepper->results.resize(std::max(stepper->results.size(), static_cast<std::size_t>(number - FirstNumber + 1)),
                            ZORV_ResultCode_Fail);
    stepper->results[static_cast<std::size_t>(number - FirstNumber)] = result;
}

class SlowMomentTest : public testing::TestWithParam<Wire> {};

// A stepper pushes a numbered status every 5 ms; its packet callback reads
// its own device with a wait, and once takes 7 s. Meanwhile the
// stream reads on, so the test's own reads are answered within their wait;
// then the delivery catches up, every status once and in order, and each
// read its callback makes, while catching up and after, is answered within
// its wait.
TEST_P(SlowMomentTest, AfterOneSlowCallbackTheDeliveryCatchesUpAndEveryCallEndsWithinItsWait) {
    // Declared first: outlives the library's callbacks.
    Stepper stepper;
    heldcallback::HeldStepper held(GetParam(), 40000631);
    if (!held.stepper.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal link could be made";
    }
    Testing::StartedLibrary& library = held.library;
    Testing::WiredStepper& wired = held.stepper;
    std::uint32_t& handle = held.handle;
    // However the test ends, the slow callback returns and no other calls:
    // a failure ends the test rather than holds its shutdown.
    struct Release {
        Stepper& stepper;
        ~Release() {
            stepper.seen.stop = true;
            stepper.released.Set();
            static_cast<void>(ZORV_UnregisterPacketHandler(stepper.handle, &ReadOwnPosition));
            g_stepper = nullptr;
        }
    } release{stepper};
    stepper.wired = &wired;
    g_stepper = &stepper;
    // Its handle is known before the first status can come.
    stepper.handle = handle = wired.Open();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &ReadOwnPosition, 0), ZORV_ResultCode_Success);
    ASSERT_TRUE(wired.PushStatus(FirstNumber));
    ASSERT_TRUE(stepper.holding.WaitFor(Eventually));

    // Calls of the test's own meanwhile, between pushes.
    Seen meanwhile;
    for (int push = 1; push <= HeldPushes; ++push) {
        ASSERT_TRUE(wired.PushStatus(FirstNumber + push));
        if (push % 100 == 0) {
            EXPECT_EQ(ReadPosition(stepper.handle, wired, CallWaitMs, meanwhile), ZORV_ResultCode_Success);
        }
        std::this_thread::sleep_for(5ms);
    }
    // Its reply comes behind every status pushed: the stream has read them.
    std::int32_t position = 0;
    EXPECT_EQ(ZORV_GetPositionCounter(stepper.handle, &position, 60000), ZORV_ResultCode_Success);
    stepper.released.Set();
    ASSERT_TRUE(stepper.seen.WaitForCountWhileComing(HeldPushes + 1)) << stepper.seen.Gaps(HeldPushes + 1);
    for (int push = HeldPushes + 1; push <= HeldPushes + LaterPushes; ++push) {
        ASSERT_TRUE(wired.PushStatus(FirstNumber + push));
        std::this_thread::sleep_for(5ms);
    }
    const auto total = static_cast<std::size_t>(HeldPushes + LaterPushes + 1);
    stepper.seen.WaitForCountWhileComing(total);
    // The last call under way ends before the results are read.
    EXPECT_EQ(ZORV_UnregisterPacketHandler(stepper.handle, &ReadOwnPosition), ZORV_ResultCode_Success);
    g_stepper = nullptr;

    RecordProperty("longestHandOverMs", std::to_string(stepper.seen.LongestHandOverMs()));
    EXPECT_EQ(stepper.seen.Gaps(total), "");
    ExpectEveryReadAnswered(stepper.seen, wired, CallWaitMs);
    ExpectEveryReadAnswered(meanwhile, wired, CallWaitMs);
    {
        std::lock_guard lock(stepper.mutex);
        ASSERT_EQ(stepper.results.size(), total);
        // The first status's callback, the slow one, makes no call.
        for (std::size_t index = 1; index < total; ++index) {
            EXPECT_EQ(stepper.results[index], ZORV_ResultCode_Success) << "status " << index;
        }
    }
    EXPECT_EQ(heldcallback::ToldLeftOut(library.events).second, 0);
    EXPECT_EQ(ZORV_Close(stepper.handle), ZORV_ResultCode_Success);
}

INSTANTIATE_TEST_SUITE_P(Wires, SlowMomentTest, testing::Values(Wire::Tcp, Wire::PseudoTerminal),
                         [](const testing::TestParamInfo<Wire>& each) { return WireName(each.param); });

}  // namespace slowmoment

}  // namespace callbackcalls
}  // namespace
}  // namespace Corvelin::MotionControl
