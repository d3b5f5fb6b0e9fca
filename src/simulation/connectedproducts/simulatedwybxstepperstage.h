#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_drive.h"
#include "zorv_qv_native_io.h"
#include "zorv_qv_native_motion.h"
#include "productidentity/stepperstageidentity.h"
#include "simulation/connectedproducts/simulatedgantrbstage.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// One actuator a stepper channel of the simulated universal motor
// controller can carry, as constant data (the row shape of
// SimulatedGantrBStage, whose stepper records it shares): who it is, how
// far it travels, and what this family adds: one current-loop set (under
// the scenario the host asks for), the joystick record, the stage-axis
// record through which the channel reports the stage's product id, and
// the profile's jerk. Any thread.
struct SimulatedWybXStepperStage {
    MotionControl::Devices::ConnectedProducts::StepperStageIdentity identity;
    // The actuator part number the channel is set to (the identity's name).
    std::string_view partNumber;
    bool rotary;
    // The travel in microsteps; the channel truncates it.
    double maxPosition;
    // The compact stepper family's records; of the panel values the
    // channel reads none.
    SimulatedGantrBStage::Records records;
    ZORV_CurrentLoopParams currentLoop;
    ZORV_JoystickParams joystick;
    ZORV_StageAxisParams stageAxis;
    std::uint32_t jerk;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
