// The simulated single-channel inertial stage controller end to end through
// the C interface on real simulated time (100 ms ticks): created with its
// stage, opened, its closed-loop parameters read and set, homed, its pulse
// parameters acquired, moved to its programmed position and jogged, closed
// and removed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "zorv_qv_native.h"
#include "support/openedsimulation.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

std::int64_t InertialStagePosition(std::uint32_t handle) {
    ZORV_StatusItem item{};
    EXPECT_EQ(ZORV_GetStatusItem(handle, ZORV_StatusItemId_Position, &item), ZORV_ResultCode_Success);
    return std::int64_t{item.value.integerValue};
}

TEST(InertialStageSimulationThroughTheCInterfaceTest, ReadsAndSetsTheClosedLoopHomesAndAcquires) {
    constexpr const char* StageTwin = R"({"PartNumber": "ZUBRA", "SerialNumber": 112000001, "ActuatorType": "FYRA"})";
    Testing::OpenedSimulation stage;
    ASSERT_NO_FATAL_FAILURE(stage.Open(StageTwin, "112000001"));
    const std::uint32_t device = stage.handle;
    ZORV_HardwareInfo info{};
    ASSERT_EQ(ZORV_GetHardwareInfo(device, &info, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(std::string(info.partNumber, 5), "ZUBRA");
    EXPECT_EQ(+info.hardwareType, 18);

    ZORV_PZIM_ClosedLoopParams closedLoop{};
    ASSERT_EQ(ZORV_PZIM_GetClosedLoopParams(device, &closedLoop, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(+closedLoop.maxVelocity, 20000000u);
    EXPECT_EQ(+closedLoop.proportional, 4096u);
    EXPECT_EQ(+closedLoop.integral, 100u);
    EXPECT_EQ(+closedLoop.derivative, 4000u);
    EXPECT_EQ(+closedLoop.acceleration, 1000000000u);
    closedLoop.proportional = 2000;
    ASSERT_EQ(ZORV_PZIM_SetClosedLoopParams(device, &closedLoop), ZORV_ResultCode_Success);
    ZORV_PZIM_ClosedLoopParams readBack{};
    ASSERT_EQ(ZORV_PZIM_GetClosedLoopParams(device, &readBack, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(+readBack.proportional, 2000u);

    EXPECT_EQ(ZORV_Home(device, 10000), ZORV_ResultCode_Success);
    // Placed on its target after 1 s at the latest.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ZORV_PZIM_PulseParaAcquire(device, 2000), ZORV_ResultCode_Success);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1900ms);

    // To the programmed open-loop position, then one reverse open-loop step.
    const ZORV_PZIM_OpenLoopMoveParams preset{1000};
    ASSERT_EQ(ZORV_PZIM_SetOpenLoopMoveParams(device, &preset), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Move(device, ZORV_MoveMode_AbsoluteToProgrammedPosition, 0, 10000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_RequestStatus(device, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(InertialStagePosition(device), 1000);
    EXPECT_EQ(ZORV_Move(device, ZORV_MoveMode_JogReverse, 0, 10000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_RequestStatus(device, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(InertialStagePosition(device), -1000);
}

}  // namespace
}  // namespace Corvelin::MotionControl
