#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zorv_qv_native_motion.h"
#include "productidentity/dcstageidentity.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// One stage a simulated compact DC servo controller can carry, as constant
// data: who it is, how far it travels, and the records the controller starts
// from. Rows are built with designated initialisers, so a field can be
// neither skipped silently nor swapped with its neighbour; the rows live in
// SimulatedDadazAStages. The controller's state store copies what it needs
// when it is built and keeps no reference. Any thread.
//
// This is the shape of every simulated stage family: a row type of public
// records and the scalars the family needs, and a table of rows. It takes
// the place of the stage base classes, their one-value getter interfaces and
// the parameter value classes with positional constructors.
struct SimulatedDadazAStage {
    // What the stage's group shares: the starting parameter records (the
    // public records themselves) and the joystick values of the panel record.
    struct Records {
        ZORV_VelocityParams velocity;
        ZORV_JogParams jog;
        ZORV_HomeParams home;
        ZORV_GeneralMoveParams generalMove;
        ZORV_LimitSwitchParams limitSwitch;
        ZORV_DcPidParams dcPid;
        std::uint32_t joystickAcceleration;  // device acceleration units
        std::uint32_t joystickMaxVelocity;   // device velocity units
    };

    // The number the controller reports in its hardware information and the
    // name the host's stage identification gives that number.
    MotionControl::Devices::ConnectedProducts::DcStageIdentity identity;
    // The actuator part number the controller is set to.
    std::string_view partNumber;
    // The description texts ("ActuatorType") that select this stage, matched
    // exactly; unused entries are empty.
    std::array<std::string_view, 4> keys;
    bool rotary;
    // The travel in encoder counts.
    std::int32_t maxPosition;
    Records records;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
