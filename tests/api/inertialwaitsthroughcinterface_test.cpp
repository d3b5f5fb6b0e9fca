// Through the C interface, on the four simulated inertial controllers: what a
// caller learns when a wait ends is true. A move that completed shows no
// motion in the status read after it; a stop and a move sent within one
// tick are both carried out and answered, in order; and once the simulation
// is removed, every waiting call on a handle still open ends with 16.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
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
using Testing::InertialFamily;
using Testing::InertialProductRow;

// Far longer than anything here should take; a call still blocked then
// counts as hung.
constexpr auto InertialWaitPatience = 60s;

// Opens the row's product in `product` (its device is product.handle) and
// gives the channel under test: the device itself on a single-channel
// controller.
void OpenInertialChannel(Testing::OpenedSimulation& product, const InertialProductRow& row, std::uint32_t& channel) {
    ASSERT_NO_FATAL_FAILURE(product.Open(row.description, row.serialNumber));
    channel = product.handle;
    if (row.channel != 0) {
        ASSERT_EQ(ZORV_GetChannel(product.handle, row.channel, &channel), ZORV_ResultCode_Success);
    }
}

// Makes the stage channel's jogs and move starts short: a jog of `step`, a
// move start to `preset` (open loop).
void ShortStageMoves(std::uint32_t channel, std::uint32_t step, std::int32_t preset) {
    ZORV_PZIM_JogParams jog{};
    ASSERT_EQ(ZORV_PZIM_GetJogParams(channel, &jog, 2000), ZORV_ResultCode_Success);
    jog.openLoopStepSize = step;
    ASSERT_EQ(ZORV_PZIM_SetJogParams(channel, &jog), ZORV_ResultCode_Success);
    const ZORV_PZIM_OpenLoopMoveParams move{preset};
    ASSERT_EQ(ZORV_PZIM_SetOpenLoopMoveParams(channel, &move), ZORV_ResultCode_Success);
}

// Each motion bit of the channel's status, asked for anew: all false once
// nothing moves.
std::vector<std::string> MotionShown(std::uint32_t channel) {
    EXPECT_EQ(ZORV_RequestStatus(channel, 10000), ZORV_ResultCode_Success);
    const std::pair<ZORV_StatusItemId, const char*> bits[] = {
        {ZORV_StatusItemId_MovingClockwise, "moving clockwise"},
        {ZORV_StatusItemId_MovingCounterclockwise, "moving counterclockwise"},
        {ZORV_StatusItemId_JoggingClockwise, "jogging clockwise"},
        {ZORV_StatusItemId_JoggingCounterclockwise, "jogging counterclockwise"},
    };
    std::vector<std::string> shown;
    for (const auto& [id, name] : bits) {
        ZORV_StatusItem item{};
        EXPECT_EQ(ZORV_GetStatusItem(channel, id, &item), ZORV_ResultCode_Success);
        if (item.value.booleanValue != 0) {
            shown.emplace_back(name);
        }
    }
    return shown;
}

struct InertialMoveKind {
    const char* name;
    std::function<std::uint32_t(std::uint32_t)> move;
};

std::vector<InertialMoveKind> CompletedMoves(InertialFamily family) {
    if (family == InertialFamily::Compact) {
        // 500 steps a second; a jog steps 250.
        return {
            {"absolute", [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_Absolute, 100, -1); }},
            {"relative", [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_Relative, -50, -1); }},
            // Back to the last absolute target.
            {"to the programmed position",
             [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_AbsoluteToProgrammedPosition, 0, -1); }},
            {"jog forward", [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_JogForward, 0, -1); }},
            {"jog reverse", [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_JogReverse, 0, -1); }},
        };
    }
    // Jogs of 2000 and a move start to 3000 (ShortStageMoves), at the
    // stage's 20000 steps a second.
    return {
        {"move start",
         [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_AbsoluteToProgrammedPosition, 0, -1); }},
        {"jog forward", [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_JogForward, 0, -1); }},
        {"jog reverse", [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_JogReverse, 0, -1); }},
        {"home", [](std::uint32_t h) { return ZORV_Home(h, -1); }},
        {"pulse-parameter acquisition", [](std::uint32_t h) { return ZORV_PZIM_PulseParaAcquire(h, -1); }},
    };
}

class InertialWaitsThroughTheCInterfaceTest : public testing::TestWithParam<InertialProductRow> {};

// On real timers: the completion and the status agree.
TEST_P(InertialWaitsThroughTheCInterfaceTest, ACompletedMoveShowsNoMotionInTheStatusReadAfterIt) {
    const InertialProductRow& row = GetParam();
    Testing::OpenedSimulation product;
    std::uint32_t channel = 0;
    ASSERT_NO_FATAL_FAILURE(OpenInertialChannel(product, row, channel));
    if (row.family == InertialFamily::Stage) {
        ASSERT_NO_FATAL_FAILURE(ShortStageMoves(channel, 2000, 3000));
    }
    for (const InertialMoveKind& kind : CompletedMoves(row.family)) {
        SCOPED_TRACE(kind.name);
        ASSERT_EQ(kind.move(channel), ZORV_ResultCode_Success);
        EXPECT_EQ(MotionShown(channel), std::vector<std::string>{});
    }
}

// On simulated time driven by hand, so that both requests wait for the same
// tick: each is carried out and answered, in the order sent. A short move
// (10 steps, done on its first tick) and a stop.
TEST_P(InertialWaitsThroughTheCInterfaceTest, AStopAndAMoveSentWithinOneTickAreBothAnsweredInOrder) {
    const InertialProductRow& row = GetParam();
    const bool compact = row.family == InertialFamily::Compact;
    const std::uint16_t moveId = compact ? 0x08D3 : 0x08D9;
    // Both families' moves complete with the inertial message.
    constexpr std::uint16_t completedId = 0x08D6;
    const std::uint16_t stopId = compact ? 0x08D7 : 0x0465;
    const std::uint16_t stoppedId = compact ? 0x08D8 : 0x0466;

    // First: outlives the callbacks of the device and of the ticks.
    CallbackRecorder packets;
    Testing::SimulatedTimeByHand time;
    Testing::OpenedSimulation product;
    time.Run();
    std::uint32_t channel = 0;
    ASSERT_NO_FATAL_FAILURE(OpenInertialChannel(product, row, channel));
    if (!compact) {
        ASSERT_NO_FATAL_FAILURE(ShortStageMoves(channel, 10, 0));
    }
    ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(channel, &CallbackRecorder::OnPacketsTransceived,
                                                     packets.UserData()),
              ZORV_ResultCode_Success);
    const auto move = [compact](std::uint32_t h) {
        return compact ? ZORV_Move(h, ZORV_MoveMode_Relative, 10, -1) : ZORV_Move(h, ZORV_MoveMode_JogForward, 0, -1);
    };
    // As last reported: a completion or stop message carries the status (a
    // status request would wait for a tick).
    const auto position = [channel] {
        ZORV_StatusItem item{};
        EXPECT_EQ(ZORV_GetStatusItem(channel, ZORV_StatusItemId_Position, &item), ZORV_ResultCode_Success);
        return item.value.integerValue;
    };
    // The ids of the completion and stop messages received, in order.
    const auto answers = [&] {
        std::vector<std::uint16_t> ids;
        for (const auto& each : packets.TransceivedPackets()) {
            if (each.direction != ZORV_PacketDirection_Received || each.packet.size() < 2) {
                continue;
            }
            const auto id = static_cast<std::uint16_t>(std::to_integer<unsigned>(each.packet[0]) |
                                                       (std::to_integer<unsigned>(each.packet[1]) << 8U));
            if (id == completedId || id == stoppedId) {
                ids.push_back(id);
            }
        }
        return ids;
    };

    {
        SCOPED_TRACE("a move, then a stop");
        EXPECT_EQ(ZORV_RequestStatus(channel, 10000), ZORV_ResultCode_Success);
        time.Hold();
        packets.Clear();
        const std::int64_t start = position();
        CallOnThread moving([&] { return move(channel); }, [&] { (void)ZORV_Close(product.handle); });
        ASSERT_TRUE(packets.WaitForSentMessages(moveId, 1, InertialWaitPatience));
        CallOnThread stopping([&] { return ZORV_Stop(channel, ZORV_StopMode_Immediate, 10000); });
        ASSERT_TRUE(packets.WaitForSentMessages(stopId, 1, InertialWaitPatience));
        // The move's tick: it completes, and its wait ends with it.
        time.Tick();
        ASSERT_TRUE(moving.Returned(InertialWaitPatience));
        EXPECT_EQ(moving.Result(), ZORV_ResultCode_Success);
        EXPECT_EQ(position(), start + 10);
        // The stop's tick.
        time.Tick();
        ASSERT_TRUE(stopping.Returned(InertialWaitPatience));
        EXPECT_EQ(stopping.Result(), ZORV_ResultCode_Success);
        EXPECT_EQ(answers(), (std::vector<std::uint16_t>{completedId, stoppedId}));
    }
    {
        SCOPED_TRACE("a stop, then a move");
        time.Run();
        EXPECT_EQ(ZORV_RequestStatus(channel, 10000), ZORV_ResultCode_Success);
        time.Hold();
        packets.Clear();
        const std::int64_t start = position();
        CallOnThread stopping([&] { return ZORV_Stop(channel, ZORV_StopMode_Immediate, 10000); });
        ASSERT_TRUE(packets.WaitForSentMessages(stopId, 1, InertialWaitPatience));
        CallOnThread moving([&] { return move(channel); }, [&] { (void)ZORV_Close(product.handle); });
        ASSERT_TRUE(packets.WaitForSentMessages(moveId, 1, InertialWaitPatience));
        time.Tick();
        ASSERT_TRUE(stopping.Returned(InertialWaitPatience));
        EXPECT_EQ(stopping.Result(), ZORV_ResultCode_Success);
        // The stop was reported after the move went out, and a stop report
        // ends every waiting move of its channel sent before it: the move's
        // wait ends there, though the controller carries the move out next.
        ASSERT_TRUE(moving.Returned(InertialWaitPatience));
        EXPECT_EQ(moving.Result(), ZORV_ResultCode_Fail);
        time.Tick();
        EXPECT_EQ(position(), start + 10);
        const auto deadline = std::chrono::steady_clock::now() + InertialWaitPatience;
        while (answers().size() < 2 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(answers(), (std::vector<std::uint16_t>{stoppedId, completedId}));
    }
    time.Run();
}

// One waiting call of the inertial channels, and where it is made: on the
// channel, or on the main unit (the device of a multi-channel controller).
struct InertialWaitingExport {
    const char* name;
    bool onMainUnit;
    std::function<std::uint32_t(std::uint32_t)> call;
};

std::vector<InertialWaitingExport> WaitingExports(InertialFamily family) {
    std::vector<InertialWaitingExport> exports{
        {"ZORV_RequestStatus", false, [](std::uint32_t h) { return ZORV_RequestStatus(h, -1); }},
        {"ZORV_PZIM_GetStatus", false,
         [](std::uint32_t h) {
             ZORV_PZIM_Status value{};
             return ZORV_PZIM_GetStatus(h, &value, -1);
         }},
        {"ZORV_Stop", false, [](std::uint32_t h) { return ZORV_Stop(h, ZORV_StopMode_Immediate, -1); }},
        {"ZORV_Move to the programmed position", false,
         [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_AbsoluteToProgrammedPosition, 0, -1); }},
        {"ZORV_Move jog", false, [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_JogForward, 0, -1); }},
    };
    if (family == InertialFamily::Compact) {
        const std::vector<InertialWaitingExport> compact{
            {"ZORV_Move absolute", false,
             [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_Absolute, 100, -1); }},
            {"ZORV_Move relative", false,
             [](std::uint32_t h) { return ZORV_Move(h, ZORV_MoveMode_Relative, 100, -1); }},
            {"ZORV_PZIM_GetDriveOperationsParams", false,
             [](std::uint32_t h) {
                 ZORV_PZIM_DriveOperationsParams value{};
                 return ZORV_PZIM_GetDriveOperationsParams(h, &value, -1);
             }},
            {"ZORV_PZIM_GetTesselJogParams", false,
             [](std::uint32_t h) {
                 ZORV_PZIM_TesselJogParams value{};
                 return ZORV_PZIM_GetTesselJogParams(h, &value, -1);
             }},
            {"ZORV_PZIM_GetPositionCounts", false,
             [](std::uint32_t h) {
                 ZORV_PZIM_PositionCounts value{};
                 return ZORV_PZIM_GetPositionCounts(h, &value, -1);
             }},
            {"ZORV_PZIM_GetTesselChannelEnableMode", true,
             [](std::uint32_t h) {
                 ZORV_PZIM_TesselChannelEnableMode value{};
                 return ZORV_PZIM_GetTesselChannelEnableMode(h, &value, -1);
             }},
            {"ZORV_PZIM_GetTesselMmiParams", false,
             [](std::uint32_t h) {
                 ZORV_PZIM_TesselMmiParams value{};
                 return ZORV_PZIM_GetTesselMmiParams(h, &value, -1);
             }},
            {"ZORV_PZIM_GetTesselTriggerParams", false,
             [](std::uint32_t h) {
                 ZORV_PZIM_TesselTriggerParams value{};
                 return ZORV_PZIM_GetTesselTriggerParams(h, &value, -1);
             }},
            {"ZORV_PZIM_GetTesselIoTriggerParams", false,
             [](std::uint32_t h) {
                 ZORV_PZIM_TesselIoTriggerParams value{};
                 return ZORV_PZIM_GetTesselIoTriggerParams(h, &value, -1);
             }},
            {"ZORV_PZIM_GetTesselFeedbackSignalParams", false,
             [](std::uint32_t h) {
                 ZORV_PZIM_TesselFeedbackSignalParams value{};
                 return ZORV_PZIM_GetTesselFeedbackSignalParams(h, &value, -1);
             }},
        };
        exports.insert(exports.end(), compact.begin(), compact.end());
        return exports;
    }
    const std::vector<InertialWaitingExport> stage{
        {"ZORV_Home", false, [](std::uint32_t h) { return ZORV_Home(h, -1); }},
        {"ZORV_PZIM_PulseParaAcquire", false, [](std::uint32_t h) { return ZORV_PZIM_PulseParaAcquire(h, -1); }},
        {"ZORV_PZIM_GetJogParams", false,
         [](std::uint32_t h) {
             ZORV_PZIM_JogParams value{};
             return ZORV_PZIM_GetJogParams(h, &value, -1);
         }},
        {"ZORV_PZIM_GetOpenLoopMoveParams", false,
         [](std::uint32_t h) {
             ZORV_PZIM_OpenLoopMoveParams value{};
             return ZORV_PZIM_GetOpenLoopMoveParams(h, &value, -1);
         }},
        {"ZORV_PZIM_GetClosedLoopParams", false,
         [](std::uint32_t h) {
             ZORV_PZIM_ClosedLoopParams value{};
             return ZORV_PZIM_GetClosedLoopParams(h, &value, -1);
         }},
        {"ZORV_PZIM_GetClosedLoopMoveParams", false,
         [](std::uint32_t h) {
             ZORV_PZIM_ClosedLoopMoveParams value{};
             return ZORV_PZIM_GetClosedLoopMoveParams(h, &value, -1);
         }},
        {"ZORV_PZIM_GetCurrentPosition", false,
         [](std::uint32_t h) {
             std::int32_t value = 0;
             return ZORV_PZIM_GetCurrentPosition(h, &value, -1);
         }},
        {"ZORV_PZIM_GetTriggerTargetPosition", false,
         [](std::uint32_t h) {
             std::int32_t value = 0;
             return ZORV_PZIM_GetTriggerTargetPosition(h, &value, -1);
         }},
        {"ZORV_PZIM_GetAbnormalMoveDetectionParams", false,
         [](std::uint32_t h) {
             ZORV_PZIM_AbnormalMoveDetectionParams value{};
             return ZORV_PZIM_GetAbnormalMoveDetectionParams(h, &value, -1);
         }},
        {"ZORV_PZIM_GetAmplifierOutputParams", false,
         [](std::uint32_t h) {
             ZORV_PZIM_AmplifierOutputParams value{};
             return ZORV_PZIM_GetAmplifierOutputParams(h, &value, -1);
         }},
        {"ZORV_PZIM_GetExternalTriggerConfig", false,
         [](std::uint32_t h) {
             ZORV_PZIM_ExternalTriggerConfig value{};
             return ZORV_PZIM_GetExternalTriggerConfig(h, &value, -1);
         }},
        {"ZORV_PZIM_GetExternalTriggerParams", false,
         [](std::uint32_t h) {
             ZORV_PZIM_ExternalTriggerParams value{};
             return ZORV_PZIM_GetExternalTriggerParams(h, &value, -1);
         }},
        {"ZORV_PZ_GetPositionControlMode", false,
         [](std::uint32_t h) {
             ZORV_PZ_PositionControlMode value{};
             return ZORV_PZ_GetPositionControlMode(h, &value, -1);
         }},
        {"ZORV_GetStageAxisParams", false,
         [](std::uint32_t h) {
             ZORV_StageAxisParams value{};
             return ZORV_GetStageAxisParams(h, &value, -1);
         }},
        {"ZORV_GetEnableState", false,
         [](std::uint32_t h) {
             ZORV_EnableState value{};
             return ZORV_GetEnableState(h, &value, -1);
         }},
        {"ZORV_PZIM_GetEthernetParams", true,
         [](std::uint32_t h) {
             ZORV_PZIM_EthernetParams value{};
             return ZORV_PZIM_GetEthernetParams(h, &value, -1);
         }},
    };
    exports.insert(exports.end(), stage.begin(), stage.end());
    return exports;
}

// Once the simulation is removed no reply can come: each waiting call on the
// handles still open ends at once with 16, whatever it waits for.
TEST_P(InertialWaitsThroughTheCInterfaceTest, EveryWaitEndsWith16OnceTheSimulationIsRemoved) {
    const InertialProductRow& row = GetParam();
    Testing::OpenedSimulation product;
    std::uint32_t channel = 0;
    ASSERT_NO_FATAL_FAILURE(OpenInertialChannel(product, row, channel));
    ASSERT_EQ(product.Remove(row.description), ZORV_ResultCode_Success);
    for (const InertialWaitingExport& each : WaitingExports(row.family)) {
        SCOPED_TRACE(each.name);
        const std::uint32_t handle = each.onMainUnit ? product.handle : channel;
        CallOnThread call([&] { return each.call(handle); }, [&] { (void)ZORV_Close(product.handle); });
        ASSERT_TRUE(call.Returned(InertialWaitPatience)) << "the call still waits";
        EXPECT_EQ(call.Result(), ZORV_ResultCode_TransportClosed);
    }
}

INSTANTIATE_TEST_SUITE_P(Products, InertialWaitsThroughTheCInterfaceTest,
                         testing::ValuesIn(Testing::InertialProductRows),
                         [](const testing::TestParamInfo<InertialProductRow>& each) {
                             return std::string(each.param.name);
                         });

}  // namespace
}  // namespace Corvelin::MotionControl
