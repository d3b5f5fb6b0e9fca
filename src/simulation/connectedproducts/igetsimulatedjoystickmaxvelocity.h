#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// The panel joystick's maximum velocity for this stage, in controller units.
// Immutable stage: any thread, never blocks.
class IGetSimulatedJoystickMaxVelocity {
public:
    virtual ~IGetSimulatedJoystickMaxVelocity() = default;
    virtual std::uint32_t GetJoystickMaxVelocity() const = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
