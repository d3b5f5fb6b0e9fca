#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "api/zorv_qv_native_drive.h"
#include "api/zorv_qv_native_motion.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// One stage a simulated compact brushless controller can carry, as constant
// data (the row shape of SimulatedDadazAStage): the actuator it is, the keys
// that select it, its travel and the records the controller starts from.
// The stage's identity is in its stage-axis record, which the host reads to
// identify it. Each loop record is the stage's one parameter set, under
// scenario 0. Any thread.
struct SimulatedFeltrAStage {
    struct Records {
        ZORV_VelocityParams velocity;
        ZORV_JogParams jog;
        ZORV_HomeParams home;
        ZORV_GeneralMoveParams generalMove;
        ZORV_LimitSwitchParams limitSwitch;
        ZORV_CurrentLoopParams currentLoop;
        ZORV_PositionLoopParams positionLoop;
        ZORV_MotorOutputParams motorOutput;
        ZORV_TrackSettleParams trackSettle;
        ZORV_StageAxisParams stageAxis;
    };

    // The actuator part number the controller is set to (and its stage-axis
    // record names).
    std::string_view partNumber;
    // The description texts ("ActuatorType") that select this stage, matched
    // exactly.
    std::string_view key;
    bool rotary;
    // The travel in encoder counts.
    std::int32_t maxPosition;
    Records records;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
