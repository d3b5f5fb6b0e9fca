#pragma once

#include <cstdint>
#include <string_view>

#include "simulation/connectedproducts/simulatedbrushlessstagerecords.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// One stage a simulated compact brushless controller can carry, as constant
// data (the row shape of SimulatedDadazAStage): the actuator it is, the keys
// that select it, its travel and the records the controller starts from.
// The stage's identity is in its stage-axis record, which the host reads to
// identify it. Each loop record is the stage's one parameter set, under
// scenario 0. Any thread.
struct SimulatedFeltrAStage {
    // The records every brushless stage row shares.
    using Records = SimulatedBrushlessStageRecords;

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
