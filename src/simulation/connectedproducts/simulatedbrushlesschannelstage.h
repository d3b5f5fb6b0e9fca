#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_io.h"
#include "simulation/connectedproducts/simulatedbrushlessstagerecords.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// One stage a brushless channel (a bay of the benchtop brushless rack, or a
// brushless channel of the universal motor controller) can carry, as
// constant data (the row shape of SimulatedDadazAStage): the brushless
// records every brushless stage has, and what this family adds: a settled
// current-loop set beside the normal one, the joystick record and the
// profile's jerk. Rows are made by SimulatedBrushlessChannelStageRecipe.
// Any thread.
struct SimulatedBrushlessChannelStage {
    // The actuator part number the channel is set to (for the two-axis
    // stage, its axis's, not the key).
    std::string_view partNumber;
    // The description text ("ActuatorType") that selects this stage, matched
    // exactly.
    std::string_view key;
    bool rotary;
    // The travel in encoder counts.
    std::int32_t maxPosition;
    // records.currentLoop is the normal set (scenario 1).
    SimulatedBrushlessStageRecords records;
    ZORV_CurrentLoopParams settledCurrentLoop;  // scenario 2
    ZORV_JoystickParams joystick;
    std::uint32_t jerk;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
