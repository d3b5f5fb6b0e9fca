// Through the C interface, on real transports (loopback TCP, a
// pseudo-terminal) with scripted controllers: a packet callback that makes a
// waiting call for its own device, on the stream that delivers its reply. The
// call gets that reply within its wait, callbacks nest at most two deep, and
// devices whose callbacks do so come back promptly after every connection
// drops, with the identity check of a reopened stream switched on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "zorv_qv_native.h"
#include "support/hexbytes.h"
#include "support/scriptedcontroller.h"
#include "support/scriptedstepper.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace waitingcallsonreaderthread {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::uint8_t StepperAddress = 0x50;
// What the callbacks ask of their calls.
constexpr std::int64_t CallWaitMs = 300;
// Far beyond the wait, on a loaded machine: a call blocked this long did not
// return within its wait.
constexpr auto CallPatience = std::chrono::milliseconds(CallWaitMs) + 5s;
// The depth the header names: a callback may run inside a call of another
// callback on the same thread, but no deeper.
constexpr int MaxNesting = 2;

// What the packet callbacks of the running test saw, over every device.
struct Observed {
    std::atomic<int> maxDepth{0};
    std::atomic<Clock::rep> longestCall{0};
    std::atomic<unsigned> calls{0};
};
Observed g_observed;

thread_local int t_depth = 0;

struct DeviceSlot {
    std::atomic<std::uint32_t> handle{0};
    // Successful calls made by the callback.
    std::atomic<unsigned> answered{0};
};
std::array<DeviceSlot, 8> g_slots{};

void NoteMax(std::atomic<Clock::rep>& slot, Clock::rep value) {
    Clock::rep seen = slot.load();
    while (value > seen && !slot.compare_exchange_weak(seen, value)) {
    }
}

// Every unasked status makes a waiting call on its device (the replies to
// those calls are left alone, so the traffic stays the controller's pace).
void OnPacketAskPosition(const unsigned char* packet, unsigned length, unsigned userData) {
    if (length < 2 || packet[0] != 0x81 || packet[1] != 0x04) {
        return;
    }
    const int depth = ++t_depth;
    int seen = g_observed.maxDepth.load();
    while (depth > seen && !g_observed.maxDepth.compare_exchange_weak(seen, depth)) {
    }
    DeviceSlot& slot = g_slots[userData % g_slots.size()];
    if (const std::uint32_t handle = slot.handle.load(); handle != 0) {
        std::int32_t position = 0;
        const auto start = Clock::now();
        const ZORV_ResultCode result = ZORV_GetPositionCounter(handle, &position, CallWaitMs);
        NoteMax(g_observed.longestCall, (Clock::now() - start).count());
        ++g_observed.calls;
        if (result == ZORV_ResultCode_Success) {
            ++slot.answered;
        }
    }
    --t_depth;
}

// A single-channel stepper behind a loopback TCP listener or a
// pseudo-terminal that also answers position counter requests.
class WiredStepper {
public:
    WiredStepper(bool pseudoTerminal, std::uint32_t serialNumber, std::string address = "127.0.0.1")
        : serial_(std::to_string(serialNumber)) {
        if (pseudoTerminal) {
            auto terminal = std::make_unique<Testing::PseudoTerminalLink>();
            available_ = terminal->IsAvailable();
            transport_ = terminal->GetPortPath();
            terminal_ = terminal.get();
            link_ = std::move(terminal);
        } else {
            auto loopback = std::make_unique<Testing::LoopbackLink>(std::move(address));
            transport_ = loopback->Endpoint();
            loopback_ = loopback.get();
            link_ = std::move(loopback);
        }
        controller_ = std::make_unique<Testing::ScriptedController>(*link_, StepperAddress);
        Testing::StepperChannelScript script;
        script.serialNumber = serialNumber;
        Testing::ScriptStepperChannel(*controller_, script);
        // Position counter request, answered with channel 1 at 7.
        controller_->Allow("11 04 01 00 50 01").Reply("12 04 06 00 81 50 01 00 07 00 00 00");
    }
    ~WiredStepper() {
        controller_.reset();
        link_.reset();
    }

    bool IsAvailable() const { return available_; }
    std::uint32_t Open(std::uint32_t operatingMode = ZORV_OperatingMode_Default) {
        std::uint32_t handle = 0;
        EXPECT_EQ(ZORV_Open(serial_.c_str(), transport_.c_str(), operatingMode, &handle), ZORV_ResultCode_Success);
        return handle;
    }
    // The connection is cut; the controller takes the next one at once.
    void Drop() {
        if (terminal_ != nullptr) {
            ASSERT_TRUE(terminal_->Replace());
        } else {
            loopback_->Controller().CloseConnections();
        }
    }
    void PushStatus(std::int32_t position) {
        link_->WriteToHost(Testing::StepperStatusPush(StepperAddress, position, 0, 0));
    }

private:
    const std::string serial_;
    bool available_ = true;
    std::string transport_;
    std::unique_ptr<Testing::FramingScriptedLink> link_;
    Testing::PseudoTerminalLink* terminal_ = nullptr;
    Testing::LoopbackLink* loopback_ = nullptr;
    std::unique_ptr<Testing::ScriptedController> controller_;
};

void ResetObserved() {
    g_observed.maxDepth = 0;
    g_observed.longestCall = 0;
    g_observed.calls = 0;
    for (DeviceSlot& slot : g_slots) {
        slot.handle = 0;
        slot.answered = 0;
    }
}

void ExpectNoNestingAndCallsWithinTheirWait() {
    EXPECT_LE(g_observed.maxDepth.load(), MaxNesting) << "callbacks nested too deep";
    EXPECT_LT(Clock::duration(g_observed.longestCall.load()), CallPatience)
        << "a callback's call blocked far beyond its wait";
}

struct Transport {
    const char* name;
    bool pseudoTerminal;
    // The identity check after a reopen, or not (for comparison).
    std::uint32_t operatingMode = ZORV_OperatingMode_Default;
};

class WaitingCallsOnReaderThreadTest : public ::testing::TestWithParam<Transport> {};
class RecoveryWithWaitingCallbacksTest : public ::testing::TestWithParam<Transport> {};

// The controller pushes a status every few milliseconds for seconds while
// each of them makes the callback wait for a reply, which its own stream
// delivers meanwhile.
TEST_P(WaitingCallsOnReaderThreadTest, CallbacksDoNotNestAndTheirCallsAreAnsweredWithinTheirWait) {
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    ResetObserved();
    WiredStepper stepper(GetParam().pseudoTerminal, 40000300);
    if (!stepper.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal link could be made";
    }
    const std::uint32_t handle = stepper.Open();
    ASSERT_NE(handle, 0u);
    g_slots[0].handle = handle;
    ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &OnPacketAskPosition, 0), ZORV_ResultCode_Success);

    const auto end = Clock::now() + 4s;
    for (int push = 0; push < 2000 && Clock::now() < end; ++push) {
        stepper.PushStatus(push);
        std::this_thread::sleep_for(5ms);
    }
    // A call from another thread meanwhile still gets its answer.
    std::int32_t position = 0;
    EXPECT_EQ(ZORV_GetPositionCounter(handle, &position, 60000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_UnregisterPacketHandler(handle, &OnPacketAskPosition), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    EXPECT_GT(g_observed.calls.load(), 0u);
    // Not every one: a loaded machine may delay a reply past its wait.
    EXPECT_GT(g_slots[0].answered.load(), 0u) << "no call of a callback got its reply";
    ExpectNoNestingAndCallsWithinTheirWait();
}

// Eight such devices; every connection is cut and taken again at once. Each
// device answers a call from this thread again within seconds (the identity
// check of the reopened stream is made by this thread's request, not held up
// on the reader), and no call of this thread blocks far beyond its wait.
// Over TCP only: eight pseudo-terminals replaced at once do not all come
// back, with the identity check or without it.
TEST_P(RecoveryWithWaitingCallbacksTest, DevicesWhoseCallbacksWaitRecoverPromptlyWithTheIdentityCheck) {
    constexpr std::size_t Devices = 8;
    // The old behaviour took 16-26 s here; generous for a loaded machine.
    constexpr auto RecoveryBound = 10s;
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    ResetObserved();
    std::vector<std::unique_ptr<WiredStepper>> steppers;
    std::vector<std::uint32_t> handles;
    for (std::size_t index = 0; index < Devices; ++index) {
        // One loopback address each, as separate controllers have.
        steppers.push_back(std::make_unique<WiredStepper>(GetParam().pseudoTerminal,
                                                          40000310 + static_cast<std::uint32_t>(index),
                                                          "127.0.0." + std::to_string(index + 1)));
        if (!steppers.back()->IsAvailable()) {
            GTEST_SKIP() << "no pseudo-terminal link could be made";
        }
        const std::uint32_t handle = steppers.back()->Open(GetParam().operatingMode);
        ASSERT_NE(handle, 0u);
        handles.push_back(handle);
        g_slots[index].handle = handle;
        ASSERT_EQ(ZORV_RegisterPacketHandler(handle, &OnPacketAskPosition, static_cast<unsigned>(index)),
                  ZORV_ResultCode_Success);
    }

    std::atomic<bool> pushing{true};
    std::thread pusher([&] {
        for (int push = 0; push < 20000 && pushing; ++push) {
            for (auto& stepper : steppers) {
                stepper->PushStatus(push);
            }
            std::this_thread::sleep_for(10ms);
        }
    });
    // The callbacks are under way on every reader before the drop.
    for (int wait = 0; wait < 6000 && g_observed.calls < 8 * Devices; ++wait) {
        std::this_thread::sleep_for(5ms);
    }

    const auto droppedAt = Clock::now();
    for (auto& stepper : steppers) {
        stepper->Drop();
    }
    std::vector<Clock::duration> backAfter(Devices, Clock::duration::max());
    Clock::duration longestMainCall{0};
    std::size_t back = 0;
    while (back < Devices && Clock::now() - droppedAt < 60s) {
        for (std::size_t index = 0; index < Devices; ++index) {
            if (backAfter[index] != Clock::duration::max()) {
                continue;
            }
            std::int32_t position = 0;
            const auto start = Clock::now();
            const ZORV_ResultCode result = ZORV_GetPositionCounter(handles[index], &position, CallWaitMs);
            longestMainCall = std::max(longestMainCall, Clock::now() - start);
            if (result == ZORV_ResultCode_Success) {
                backAfter[index] = Clock::now() - droppedAt;
                ++back;
            }
        }
        std::this_thread::sleep_for(5ms);
    }
    pushing = false;
    pusher.join();
    for (std::size_t index = 0; index < Devices; ++index) {
        SCOPED_TRACE(index);
        EXPECT_LT(backAfter[index], Clock::duration(RecoveryBound)) << "the device was not back in time";
        EXPECT_EQ(ZORV_UnregisterPacketHandler(handles[index], &OnPacketAskPosition), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_Close(handles[index]), ZORV_ResultCode_Success);
    }
    EXPECT_LT(longestMainCall, Clock::duration(CallPatience)) << "a call waiting for the identity check overran";
    ExpectNoNestingAndCallsWithinTheirWait();
}

std::string TransportName(const ::testing::TestParamInfo<Transport>& each) { return each.param.name; }

INSTANTIATE_TEST_SUITE_P(Transports, WaitingCallsOnReaderThreadTest,
                         ::testing::Values(Transport{"Tcp", false}, Transport{"PseudoTerminal", true}),
                         TransportName);

// With the check switched off for comparison: both come back alike.
INSTANTIATE_TEST_SUITE_P(Checks, RecoveryWithWaitingCallbacksTest,
                         ::testing::Values(Transport{"Tcp", false},
                                           Transport{"TcpUnchecked", false,
                                                     ZORV_OperatingMode_DoNotSendHardwareInfoRequestOnConnect}),
                         TransportName);

}  // namespace waitingcallsonreaderthread
}  // namespace
}  // namespace Corvelin::MotionControl
