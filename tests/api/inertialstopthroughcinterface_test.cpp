// Through the C interface, on the four simulated inertial controllers on
// their real timers: a move or home waiting without limit on one thread ends
// with 5 (Fail) and the Warning "The move stopped before it completed" when
// ZORV_Stop of its own channel runs on another thread; on the multi-channel
// controllers a stop of another channel ends nothing, and the move waits on
// until its own channel's stop ends it. Every kind of wait the channel has is
// tried: absolute, to the programmed position, relative and jog on the
// compact controllers; move start, jog and home on the stage controllers.
// Each move is set up to last far longer than the test, and the stop is sent
// only once the channel's position has left where the move started, so the
// stop meets a move under way. A pulse-parameter acquisition of the stage
// controllers ends on its own axis's stop as well.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/callonthread.h"
#include "support/openedsimulation.h"
#include "support/simulatedinertialproducts.h"
#include "support/simulatedtimebyhand.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::CallbackRecorder;
using Testing::CallOnThread;

constexpr const char* StoppedWarning = "The move stopped before it completed";
// Far longer than anything here should take; a call still blocked then
// counts as hung.
constexpr auto StopPatience = 60s;
// How long a move whose channel was not stopped is watched to go on waiting.
constexpr auto StillWaiting = 300ms;

using Testing::InertialFamily;
using Testing::InertialProductRow;

// One wait of the channel: `prepare` (may be empty) sets it up to last,
// `wait` starts it without limit.
struct InertialWaitKind {
    const char* name;
    std::function<void(std::uint32_t)> prepare;
    std::function<std::uint32_t(std::uint32_t)> wait;
};

std::vector<InertialWaitKind> CompactWaits() {
    // The channel steps 500 a second: each of these runs for days.
    return {
        {"absolute", {}, [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_Absolute, 100000000, -1); }},
        // The controller's programmed position is the last absolute target.
        {"to the programmed position", {},
         [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_AbsoluteToProgrammedPosition, 0, -1); }},
        {"relative", {}, [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_Relative, 100000000, -1); }},
        {"jog",
         [](std::uint32_t h) {
             // The longest single step, 100 steps a second: 20 s.
             const ZORV_PZIM_TesselJogParams slow{ZORV_JogMode_SingleStep, 2000, 2000, 100, 100};
             ASSERT_EQ(ZORV_PZIM_SetTesselJogParams(h, &slow), ZORV_ResultCode_Success);
         },
         [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_JogForward, 0, -1); }},
    };
}

std::vector<InertialWaitKind> StageWaits() {
    // The channel steps 800 a second (see SlowStageDown).
    return {
        // Home from 40000: 50 s.
        {"home", {}, [](std::uint32_t h) { return ZORV_Home(h, -1); }},
        {"move start",
         [](std::uint32_t h) {
             const ZORV_PZIM_OpenLoopMoveParams far{1000000};
             ASSERT_EQ(ZORV_PZIM_SetOpenLoopMoveParams(h, &far), ZORV_ResultCode_Success);
         },
         [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_AbsoluteToProgrammedPosition, 0, -1); }},
        // The longest open-loop step: 25 s.
        {"jog", {}, [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_JogForward, 0, -1); }},
    };
}

// Brings a stage channel 40000 from home at the stage's own rates (20000
// steps a second), then slows its open-loop moves and steps to the slowest
// velocity the settings allow, so that each of its moves and homes lasts
// far longer than the test.
void SlowStageDown(std::uint32_t axis) {
    const ZORV_PZIM_OpenLoopMoveParams preset{40000};
    ASSERT_EQ(ZORV_PZIM_SetOpenLoopMoveParams(axis, &preset), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Move(axis, ZORV_MoveMode_AbsoluteToProgrammedPosition, 0, 20000), ZORV_ResultCode_Success);
    ZORV_PZIM_JogParams jog{};
    ASSERT_EQ(ZORV_PZIM_GetJogParams(axis, &jog, 2000), ZORV_ResultCode_Success);
    jog.mode = ZORV_JogMode_SingleStep;
    jog.openLoopStepSize = 20000;
    jog.openLoopMaxVelocity = 800;
    ASSERT_EQ(ZORV_PZIM_SetJogParams(axis, &jog), ZORV_ResultCode_Success);
}

// The channel's position, asked for anew.
std::int64_t InertialPosition(std::uint32_t channel) {
    EXPECT_EQ(ZORV_RequestStatus(channel, 2000), ZORV_ResultCode_Success);
    ZORV_StatusItem item{};
    EXPECT_EQ(ZORV_GetStatusItem(channel, ZORV_StatusItemId_Position, &item), ZORV_ResultCode_Success);
    return item.value.integerValue;
}

// Whether the channel's position leaves `from` within the patience: the
// move is under way.
bool InertialMovesFrom(std::uint32_t channel, std::int64_t from) {
    const auto deadline = std::chrono::steady_clock::now() + StopPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (InertialPosition(channel) != from) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// The handle of the row's channel (the device's own when it has none) and
// of its other channel (0 when it has none).
void OpenChannels(std::uint32_t device, std::uint8_t channel, std::uint8_t otherChannel, std::uint32_t& handle,
                  std::uint32_t& other) {
    handle = device;
    other = 0;
    if (channel != 0) {
        ASSERT_EQ(ZORV_GetChannel(device, channel, &handle), ZORV_ResultCode_Success);
        ASSERT_EQ(ZORV_GetChannel(device, otherChannel, &other), ZORV_ResultCode_Success);
    }
}

class InertialStopThroughTheCInterfaceTest : public testing::TestWithParam<InertialProductRow> {};

TEST_P(InertialStopThroughTheCInterfaceTest, AStopOfItsOwnChannelEndsEveryWaitingMoveWith5AndAWarning) {
    const InertialProductRow& row = GetParam();
    Testing::OpenedSimulation product;
    // Lines at Warning or above only: the stopped move's line must be one.
    ASSERT_NO_FATAL_FAILURE(product.RecordLinesFrom(ZORV_LogLevel_Warning));
    const CallbackRecorder& warnings = product.lines;
    ASSERT_NO_FATAL_FAILURE(product.Open(row.description, row.serialNumber));
    std::uint32_t channel = 0;
    std::uint32_t other = 0;
    ASSERT_NO_FATAL_FAILURE(OpenChannels(product.handle, row.channel, row.otherChannel, channel, other));
    if (row.family == InertialFamily::Stage) {
        ASSERT_NO_FATAL_FAILURE(SlowStageDown(channel));
    }

    std::size_t stopped = 0;
    for (const InertialWaitKind& kind : row.family == InertialFamily::Compact ? CompactWaits() : StageWaits()) {
        SCOPED_TRACE(kind.name);
        if (kind.prepare) {
            ASSERT_NO_FATAL_FAILURE(kind.prepare(channel));
        }
        const std::int64_t start = InertialPosition(channel);
        CallOnThread move([&] { return kind.wait(channel); }, [&] { (void)ZORV_Close(product.handle); });
        ASSERT_TRUE(InertialMovesFrom(channel, start)) << "the move did not start";

        if (other != 0) {
            // The other channel reports its stop; this move goes on waiting,
            // and moving.
            EXPECT_EQ(ZORV_Stop(other, ZORV_StopMode_Immediate, 10000), ZORV_ResultCode_Success);
            EXPECT_FALSE(move.Returned(StillWaiting)) << "a stop of another channel ended the wait";
            EXPECT_TRUE(InertialMovesFrom(channel, InertialPosition(channel)));
        }

        EXPECT_EQ(ZORV_Stop(channel, ZORV_StopMode_Immediate, 10000), ZORV_ResultCode_Success);
        ASSERT_TRUE(move.Returned(StopPatience)) << "the move still waits after its channel stopped";
        EXPECT_EQ(move.Result(), ZORV_ResultCode_Fail);
        ++stopped;
        EXPECT_TRUE(warnings.WaitForEventsContaining(StoppedWarning, stopped, 60s));
    }
    // One Warning for each stopped wait, none for the other channel's stop.
    EXPECT_EQ(product.library.events.WaitForEventsContaining(StoppedWarning, stopped + 1, 200ms), false);
}

INSTANTIATE_TEST_SUITE_P(Products, InertialStopThroughTheCInterfaceTest, testing::ValuesIn(Testing::InertialProductRows),
                         [](const testing::TestParamInfo<InertialProductRow>& each) {
                             return std::string(each.param.name);
                         });


// A pulse-parameter acquisition waiting without limit ends with 5 and the
// same Warning when its own axis stops (the controller then abandons it and
// sends no acquired message); another axis's stop ends nothing, and a
// limited wait still runs out. On simulated time driven by hand: an
// acquisition ends by itself within ten ticks (a second), too short a window
// to place two stops in on a loaded machine's real timer.
struct AcquisitionStopRow {
    const char* name;
    InertialProductRow product;
    std::uint8_t axis;
    std::uint8_t otherAxis;
};

void PrintTo(const AcquisitionStopRow& row, std::ostream* out) { *out << row.name; }

const AcquisitionStopRow AcquisitionStopRows[] = {
    {"ZUBRA", Testing::InertialProductRows[2], 0, 0},
    {"ZUBRB_axis1", Testing::InertialProductRows[3], 1, 2},
    {"ZUBRB_axis3", Testing::InertialProductRows[3], 3, 1},
};

constexpr std::uint16_t AcquireMessageId = 0x2102;
constexpr std::uint16_t StageStopMessageId = 0x0465;

class InertialAcquisitionStopThroughTheCInterfaceTest : public testing::TestWithParam<AcquisitionStopRow> {};

TEST_P(InertialAcquisitionStopThroughTheCInterfaceTest, AStopOfItsOwnAxisEndsAWaitingAcquisitionWith5AndAWarning) {
    const AcquisitionStopRow& row = GetParam();
    // First: outlive the callbacks of the library, the devices and the ticks.
    CallbackRecorder axisPackets;
    CallbackRecorder otherPackets;
    Testing::SimulatedTimeByHand time;
    Testing::OpenedSimulation product;
    ASSERT_NO_FATAL_FAILURE(product.RecordLinesFrom(ZORV_LogLevel_Warning));
    const CallbackRecorder& warnings = product.lines;
    time.Run();
    ASSERT_NO_FATAL_FAILURE(product.Open(row.product.description, row.product.serialNumber));
    std::uint32_t axis = 0;
    std::uint32_t other = 0;
    ASSERT_NO_FATAL_FAILURE(OpenChannels(product.handle, row.axis, row.otherAxis, axis, other));
    ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(axis, &CallbackRecorder::OnPacketsTransceived,
                                                     axisPackets.UserData()),
              ZORV_ResultCode_Success);
    if (other != 0) {
        ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(other, &CallbackRecorder::OnPacketsTransceived,
                                                         otherPackets.UserData()),
                  ZORV_ResultCode_Success);
    }
    // Away from 0, where an acquisition ends, so that it runs its ten ticks.
    const ZORV_PZIM_OpenLoopMoveParams away{40000};
    ASSERT_EQ(ZORV_PZIM_SetOpenLoopMoveParams(axis, &away), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_Move(axis, ZORV_MoveMode_AbsoluteToProgrammedPosition, 0, 20000), ZORV_ResultCode_Success);
    // From here on the engines tick only when the test says so.
    time.Hold();
    // Sends a stop of `handle` and, once it has gone out, gives the engines
    // the tick that answers it. (A handle's recorder may see the packets of
    // the whole unit: the stops counted are those sent before and this one.)
    const auto stopByTick = [&](std::uint32_t handle, CallbackRecorder& packets) {
        std::size_t sent = 1;
        for (const auto& each : packets.TransceivedPackets()) {
            if (each.direction == ZORV_PacketDirection_Sent && each.packet.size() >= 2 &&
                std::to_integer<unsigned>(each.packet[0]) == (StageStopMessageId & 0xFFU) &&
                std::to_integer<unsigned>(each.packet[1]) == (StageStopMessageId >> 8U)) {
                ++sent;
            }
        }
        CallOnThread stop([&] { return ZORV_Stop(handle, ZORV_StopMode_Immediate, 10000); });
        EXPECT_TRUE(packets.WaitForSentMessages(StageStopMessageId, sent, StopPatience));
        time.Tick();
        EXPECT_TRUE(stop.Returned(StopPatience));
        return stop.Result();
    };

    CallOnThread acquisition([&] { return ZORV_PZIM_PulseParaAcquire(axis, ZORV_InfiniteWait); },
                             [&] { (void)ZORV_Close(product.handle); });
    ASSERT_TRUE(axisPackets.WaitForSentMessages(AcquireMessageId, 1, StopPatience));
    // The acquisition is under way: one of its ten ticks.
    time.Tick();
    if (other != 0) {
        EXPECT_EQ(stopByTick(other, otherPackets), ZORV_ResultCode_Success);
        EXPECT_FALSE(acquisition.Returned(StillWaiting)) << "a stop of another axis ended the acquisition";
    }
    EXPECT_EQ(stopByTick(axis, axisPackets), ZORV_ResultCode_Success);
    ASSERT_TRUE(acquisition.Returned(StopPatience)) << "the acquisition still waits after its axis stopped";
    EXPECT_EQ(acquisition.Result(), ZORV_ResultCode_Fail);
    EXPECT_TRUE(warnings.WaitForEventsContaining(StoppedWarning, 1, 60s));

    // A limited wait keeps its limit: with no tick nothing answers it.
    EXPECT_EQ(ZORV_PZIM_PulseParaAcquire(axis, 200), ZORV_ResultCode_Timeout);
    // The other axis's stop logged nothing.
    EXPECT_FALSE(warnings.WaitForEventsContaining(StoppedWarning, 2, 200ms));

    time.Run();
}

INSTANTIATE_TEST_SUITE_P(Axes, InertialAcquisitionStopThroughTheCInterfaceTest,
                         testing::ValuesIn(AcquisitionStopRows),
                         [](const testing::TestParamInfo<AcquisitionStopRow>& each) {
                             return std::string(each.param.name);
                         });
}  // namespace
}  // namespace Corvelin::MotionControl
