#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_io.h"
#include "zorv_qv_native_motion.h"
#include "productidentity/stepperstageidentity.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// One stepper stage or actuator a simulated compact stepper controller can
// carry, as constant data (the row shape of SimulatedDadazAStage): who it
// is, how far it travels and the records the controller starts from. The
// controller reports the identity's number in its hardware information,
// from which the host names the stage. Any thread.
struct SimulatedGantrBStage {
    // What the stage's group shares (with the jog step of each wheel its
    // own).
    struct Records {
        ZORV_VelocityParams velocity;
        ZORV_JogParams jog;
        ZORV_HomeParams home;
        ZORV_GeneralMoveParams generalMove;
        ZORV_LimitSwitchParams limitSwitch;
        // The joystick values the controller's own panel record starts
        // from: the group's jog acceleration and velocity.
        std::uint32_t joystickAcceleration;  // device acceleration units
        std::uint32_t joystickMaxVelocity;   // device velocity units
        // The stage's own panel record; the compact stepper controller does
        // not read it (a universal stepper channel does).
        ZORV_TesselMmiParams mmi;
    };

    MotionControl::Devices::ConnectedProducts::StepperStageIdentity identity;
    // The actuator part number the controller is set to (the identity's
    // name).
    std::string_view partNumber;
    bool rotary;
    // The travel in microsteps: millimetres (or one revolution) times the
    // group's scale, as a double product; the controller truncates it.
    double maxPosition;
    Records records;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
