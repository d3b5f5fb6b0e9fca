#pragma once

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Whether the stage turns (rotary) rather than travels.
// Immutable stage: any thread, never blocks.
class IGetSimulatedHasRotaryActuator {
public:
    virtual ~IGetSimulatedHasRotaryActuator() = default;
    virtual bool GetHasRotaryActuator() const = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
