#pragma once

#include <cstdint>

#include "simulation/features/simulatedmovementrequest.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

// What one kind of inertial channel decides for the shared inertial engine
// (SimulatedInertialStatusManager): which requests it takes, where a request
// goes and how fast. Called on the engine's threads under the engine's lock
// (Accepts on the requesting thread; the rest on the tick, inside the status
// store's one-step update): it may read the controller's stores, must not
// send and must not call the engine. Owned by the engine.
class ISimulatedInertialMotion {
public:
    struct Bounds {
        std::int32_t upper = 0;
        std::int32_t lower = 0;
        // The travel the bounds were widened from (the modulus of a rotary
        // stage).
        std::int32_t upperLimit = 0;
    };
    struct Rates {
        // Steps (or counts) per second, and per second squared.
        double rate = 0.0;
        double acceleration = 0.0;
    };

    virtual ~ISimulatedInertialMotion() = default;

    // False refuses the request: the engine returns id 0 and keeps nothing.
    virtual bool Accepts(SimulatedMovementType kind) = 0;
    // The positions the engine reports as the hard limits.
    virtual Bounds EvaluateBounds() = 0;
    // The target of a request just taken, within the bounds.
    virtual std::int32_t EvaluateTarget(const SimulatedMovementRequest& request, std::int32_t position,
                                        const Bounds& bounds) = 0;
    // Read on every tick, so a change takes effect on the next one.
    virtual Rates RatesFor(SimulatedMovementType kind) = 0;

    // A move the channel kind plays itself (a trajectory) in place of the
    // ramp. It ends when Play says so, with no stop after it: it stays
    // current, and completes again on every tick, until the next request.
    virtual bool PlaysItself(SimulatedMovementType /*kind*/) { return false; }
    // Sets the position elapsedSeconds into the move; true once it has
    // played out (the position is then the target).
    virtual bool Play(double /*elapsedSeconds*/, std::int32_t target, std::int32_t& position) {
        position = target;
        return true;
    }
};

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
