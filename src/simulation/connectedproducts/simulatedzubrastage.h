#pragma once

#include <string_view>

#include "zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// One stage a simulated inertial stage controller channel can carry (the
// single-channel controller's, and each channel of the three-channel one),
// as constant data: its part number, travel and the records the channel
// starts from, in the records' own device units. The rows live in
// SimulatedZubrAStages; a channel's state store copies them when it is
// built and keeps no reference. Any thread.
struct SimulatedZubrAStage {
    std::string_view partNumber;
    bool hasRotaryActuator;
    // Truncated toward zero where the store keeps it as an integer.
    double maxPosition;
    ZORV_PZIM_AbnormalMoveDetectionParams abnormalMoveDetection;
    ZORV_PZIM_AmplifierOutputParams amplifierOutput;
    ZORV_PZIM_ClosedLoopMoveParams closedLoopMove;
    ZORV_PZIM_ClosedLoopParams closedLoop;
    ZORV_PZIM_EthernetParams ethernet;
    ZORV_PZIM_ExternalTriggerConfig externalTriggerConfig;
    ZORV_PZIM_ExternalTriggerParams externalTriggerParams;
    ZORV_PZIM_JogParams jog;
    ZORV_PZIM_OpenLoopMoveParams openLoopMove;
    ZORV_StageAxisParams stageAxis;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
