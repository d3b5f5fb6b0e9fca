#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// The panel joystick's acceleration for this stage, in controller units.
// Immutable stage: any thread, never blocks.
class IGetSimulatedJoystickAcceleration {
public:
    virtual ~IGetSimulatedJoystickAcceleration() = default;
    virtual std::uint32_t GetJoystickAcceleration() const = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
