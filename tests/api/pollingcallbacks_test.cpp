// Through the C interface, with a scripted stepper on loopback TCP and with
// simulated devices opened with automatic status polling: the callbacks the
// polling raises (here the packets-transceived callback of each poll it
// sends) behave as a stream's callbacks do: a waiting call made there is
// answered, also once the callback has closed its own device (which stops
// the thread the callback runs on) and the wait outlasts that stop, and the
// device opens again from there.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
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
namespace pollingcallbacks {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class Where { Tcp, Simulation };

constexpr auto Eventually = 60s;
// A wait no reply on a loaded machine takes: a call that gives up sooner
// was cut short.
constexpr std::int64_t CallWaitMs = 20000;
constexpr int Cycles = 10;
// Far longer than a reply read at once takes to come in.
constexpr auto ReplyDelay = 50ms;
// A short move of a simulated stage, which ends a while after it is sent.
constexpr std::int32_t ShortMove = 10;
constexpr ZORV_OperatingMode Polling = ZORV_OperatingMode_AutomaticStatusPolling;
constexpr const char* SimulatedPolled = R"({"PartNumber": "DADAZA", "SerialNumber": 27000061, "ActuatorType": "Q5KA"})";
constexpr const char* SimulatedOther = R"({"PartNumber": "DADAZA", "SerialNumber": 27000062, "ActuatorType": "Q5KA"})";

// The polled device and a device on another stream, on TCP or simulated.
class Devices {
public:
    explicit Devices(Where where) {
        if (where == Where::Tcp) {
            polled_ = std::make_unique<Testing::WiredStepper>(Testing::WiredStepper::Wire::Tcp, 40000661);
            other_ = std::make_unique<Testing::WiredStepper>(Testing::WiredStepper::Wire::Tcp, 40000662);
            device = polled_->Device();
            transport = polled_->Transport();
            otherHandle = other_->Open();
        } else {
            EXPECT_EQ(ZORV_CreateSimulation(SimulatedPolled), ZORV_ResultCode_Success);
            EXPECT_EQ(ZORV_CreateSimulation(SimulatedOther), ZORV_ResultCode_Success);
            device = "27000061";
            EXPECT_EQ(ZORV_Open("27000062", "", ZORV_OperatingMode_Default, &otherHandle), ZORV_ResultCode_Success);
        }
    }

    // The other device's next position read is answered a while after it
    // was asked (on TCP), so that its call waits rather than finding the
    // reply already in.
    void DelayNextReadOfOther() const {
        if (other_) {
            other_->Controller().Expect("11 04 01 00 50 01").Push("12 04 06 00 81 50 01 00 07 00 00 00", ReplyDelay);
        }
    }

    // Whether the polled device is simulated, and so moves.
    bool PolledMoves() const { return !polled_; }

    std::uint32_t OpenPolled() const {
        std::uint32_t handle = 0;
        EXPECT_EQ(ZORV_Open(device.c_str(), transport.c_str(), Polling, &handle), ZORV_ResultCode_Success);
        return handle;
    }

    std::string device;
    std::string transport;
    std::uint32_t otherHandle = 0;

private:
    std::unique_ptr<Testing::WiredStepper> polled_;
    std::unique_ptr<Testing::WiredStepper> other_;
};

std::string WhereName(const testing::TestParamInfo<Where>& each) {
    return each.param == Where::Tcp ? "Tcp" : "Simulation";
}

namespace reopen {

// One cycle: the first poll's callback closes the device, reads the other
// device with a wait and opens the polled one again, and moves it (when
// simulated) with a wait. The read's reply (on TCP) and the move's end come
// only once the call waits, so a wait cut by the stop of the closed device's
// polling, which runs the callback, shows.
struct Cycle {
    std::atomic<std::uint32_t> handle{0};
    std::atomic<std::uint32_t> closeResult{~0u};
    std::atomic<std::uint32_t> readResult{~0u};
    std::atomic<std::int32_t> position{-1};
    std::atomic<std::uint32_t> openResult{~0u};
    std::atomic<std::uint32_t> reopened{0};
    std::atomic<std::uint32_t> moveResult{~0u};
    Testing::Signal done;
};
std::atomic<Cycle*> g_cycle{nullptr};
const Devices* g_devices = nullptr;

void ReopenOnPoll(const unsigned char* /*packet*/, unsigned /*length*/, ZORV_PacketDirection direction,
                  unsigned /*userData*/) {
    Cycle* cycle = g_cycle.load();
    if (direction != ZORV_PacketDirection_Sent || cycle == nullptr) {
        return;
    }
    const std::uint32_t handle = cycle->handle.exchange(0);
    if (handle == 0) {
        return;
    }
    cycle->closeResult = ZORV_Close(handle);
    std::int32_t position = -1;
    cycle->readResult = ZORV_GetPositionCounter(g_devices->otherHandle, &position, CallWaitMs);
    cycle->position = position;
    std::uint32_t reopened = 0;
    cycle->openResult = ZORV_Open(g_devices->device.c_str(), g_devices->transport.c_str(), Polling, &reopened);
    cycle->reopened = reopened;
    if (g_devices->PolledMoves() && reopened != 0) {
        cycle->moveResult = ZORV_Move(reopened, ZORV_MoveMode_Relative, ShortMove, CallWaitMs);
    }
    cycle->done.Set();
}

class ReopenFromPollingCallbackTest : public testing::TestWithParam<Where> {};

TEST_P(ReopenFromPollingCallbackTest, TheReopenAndAWaitingReadOfAnotherDeviceSucceed) {
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const Devices devices(GetParam());
    ASSERT_NE(devices.otherHandle, 0u);
    g_devices = &devices;
    std::int32_t expected = -1;
    ASSERT_EQ(ZORV_GetPositionCounter(devices.otherHandle, &expected, CallWaitMs), ZORV_ResultCode_Success);
    std::uint32_t handle = devices.OpenPolled();
    ASSERT_NE(handle, 0u);
    // Every cycle's record lives to the end: a callback that read the
    // pointer as its cycle ended still finds one, with no handle to take.
    std::vector<std::unique_ptr<Cycle>> cycles;
    for (int each = 0; each < Cycles; ++each) {
        SCOPED_TRACE(each);
        Cycle& cycle = *cycles.emplace_back(std::make_unique<Cycle>());
        cycle.handle = handle;
        devices.DelayNextReadOfOther();
        g_cycle = &cycle;
        ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(handle, &ReopenOnPoll, 0), ZORV_ResultCode_Success);
        const bool done = cycle.done.WaitFor(Eventually);
        g_cycle = nullptr;
        ASSERT_TRUE(done) << "no poll's callback ended its close and reopen";
        EXPECT_EQ(cycle.closeResult.load(), ZORV_ResultCode_Success);
        EXPECT_EQ(cycle.readResult.load(), ZORV_ResultCode_Success);
        EXPECT_EQ(cycle.position.load(), expected);
        ASSERT_EQ(cycle.openResult.load(), ZORV_ResultCode_Success);
        if (devices.PolledMoves()) {
            EXPECT_EQ(cycle.moveResult.load(), ZORV_ResultCode_Success);
        }
        handle = cycle.reopened.load();
    }
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(devices.otherHandle), ZORV_ResultCode_Success);
    g_devices = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Wires, ReopenFromPollingCallbackTest, testing::Values(Where::Tcp, Where::Simulation),
                         WhereName);

}  // namespace reopen

namespace held {

// The first poll's callback waits until the test lets it go.
struct Hold {
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool released = false;
};
std::atomic<Hold*> g_hold{nullptr};

void HoldOnPoll(const unsigned char* /*packet*/, unsigned /*length*/, ZORV_PacketDirection direction,
                unsigned /*userData*/) {
    Hold* hold = g_hold.load();
    if (direction != ZORV_PacketDirection_Sent || hold == nullptr) {
        return;
    }
    std::unique_lock lock(hold->mutex);
    if (!hold->holding) {
        hold->holding = true;
        hold->changed.notify_all();
        hold->changed.wait(lock, [hold] { return hold->released; });
    }
}

std::size_t WritesLogged(const Testing::CallbackRecorder& events) {
    const std::vector<std::string> all = events.Events();
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [](const std::string& each) { return each.find("TX (") != std::string::npos; }));
}

class PollingWhileItsCallbackRunsTest : public testing::TestWithParam<Where> {};

// Only the polling writes meanwhile: its polls and what their statuses ask
// for. One poll's worth may still come from the poll whose callback holds.
TEST_P(PollingWhileItsCallbackRunsTest, GoesOn) {
    constexpr std::size_t MorePolls = 4;
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const Devices devices(GetParam());
    ASSERT_EQ(ZORV_Close(devices.otherHandle), ZORV_ResultCode_Success);
    const std::uint32_t handle = devices.OpenPolled();
    ASSERT_NE(handle, 0u);
    Hold hold;
    g_hold = &hold;
    ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(handle, &HoldOnPoll, 0), ZORV_ResultCode_Success);
    bool holding = false;
    {
        std::unique_lock lock(hold.mutex);
        holding = hold.changed.wait_for(lock, Eventually, [&hold] { return hold.holding; });
    }
    const std::size_t writes = WritesLogged(library.events);
    const bool polled = holding && library.events.WaitForEventsContaining("TX (", writes + MorePolls, Eventually);
    {
        std::lock_guard lock(hold.mutex);
        hold.released = true;
        hold.changed.notify_all();
    }
    EXPECT_TRUE(holding) << "no poll reached the callback";
    EXPECT_TRUE(polled) << "the polling stopped while its callback ran";
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    g_hold = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Wires, PollingWhileItsCallbackRunsTest, testing::Values(Where::Tcp, Where::Simulation),
                         WhereName);

}  // namespace held

namespace answers {

// The threads each callback kind ran on.
struct Threads {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::thread::id> polls;
    std::vector<std::thread::id> answers;

    bool WaitForBoth(std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, Eventually,
                                [&] { return polls.size() >= count && answers.size() >= count; });
    }
};
std::atomic<Threads*> g_threads{nullptr};

void NotePoll(const unsigned char* /*packet*/, unsigned /*length*/, ZORV_PacketDirection direction,
              unsigned /*userData*/) {
    Threads* threads = g_threads.load();
    if (direction != ZORV_PacketDirection_Sent || threads == nullptr) {
        return;
    }
    std::lock_guard lock(threads->mutex);
    threads->polls.push_back(std::this_thread::get_id());
    threads->changed.notify_all();
}

void NoteAnswer(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) {
    Threads* threads = g_threads.load();
    if (threads == nullptr) {
        return;
    }
    std::lock_guard lock(threads->mutex);
    threads->answers.push_back(std::this_thread::get_id());
    threads->changed.notify_all();
}

// A simulated controller answers every poll on the polling's own thread:
// what each answer raises (its packet callback) runs, as the poll's sent
// packet does, on the polling's callback thread.
TEST(PollAnswersTest, RaiseTheirPacketCallbacksOnThePollingsCallbackThread) {
    constexpr std::size_t Polls = 3;
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const Devices devices(Where::Simulation);
    ASSERT_EQ(ZORV_Close(devices.otherHandle), ZORV_ResultCode_Success);
    Threads threads;
    g_threads = &threads;
    const std::uint32_t handle = devices.OpenPolled();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(handle, &NotePoll, 0), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &NoteAnswer, 0), ZORV_ResultCode_Success);
    EXPECT_TRUE(threads.WaitForBoth(Polls)) << "the polls or their answers did not reach the callbacks";
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    g_threads = nullptr;
    std::lock_guard lock(threads.mutex);
    for (const std::thread::id answer : threads.answers) {
        EXPECT_NE(std::count(threads.polls.begin(), threads.polls.end(), answer), 0)
            << "an answer's packet callback ran elsewhere than the polling's callback thread";
    }
}

}  // namespace answers

}  // namespace pollingcallbacks
}  // namespace
}  // namespace Corvelin::MotionControl
