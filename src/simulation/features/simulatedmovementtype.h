#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Simulation::Features {

// The kinds of movement request a simulated motion engine takes; values as
// on the wire between features and engines.
enum class SimulatedMovementType : std::uint16_t {
    Stop = 0,
    Home = 1,
    // The second homing phase (to 0), raised by the engine itself.
    HomePhase2 = 2,
    Absolute = 3,
    Relative = 4,
    Synchronised = 5,
    Jog = 6,
    VelocityForward = 7,
    VelocityReverse = 8,
    // Targets 0 on the motor engine; the inertial engines give it a meaning.
    PulseParaAcquire = 9
};

}  // namespace Corvelin::MotionControl::Simulation::Features
