#pragma once

namespace Corvelin::MotionControl::Simulation::Features {

// Switches a simulated move engine's completion messages. Called on the
// thread that writes to the simulated stream; never blocks; cannot fail.
// The flag is on when the engine is built.
class IEndOfMoveMessages {
public:
    virtual ~IEndOfMoveMessages() = default;

    virtual void ResumeEndOfMoveMessages() = 0;
    virtual void SuspendEndOfMoveMessages() = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
