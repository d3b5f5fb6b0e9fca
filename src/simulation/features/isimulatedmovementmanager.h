#pragma once

#include <cstdint>

#include "simulation/features/simulatedmovementtype.h"
#include "simulation/isimulatedmoveended.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The move engine of one simulated channel. Called on the thread that writes
// to the simulated stream and, from inside the engine's callbacks, on its
// tick thread; never blocks beyond the engine's lock; nothing fails.
// Subscribers are not owned and must unsubscribe (or outlive the engine).
class ISimulatedMovementManager {
public:
    virtual ~ISimulatedMovementManager() = default;

    // Takes the next move id (the first is 1), subscribes the subscriber when
    // not null, and places the request for the next tick, all in one step:
    // the motor engine keeps one slot, a newer request replacing one not yet
    // taken; the inertial engines queue the requests and take them in order.
    // Returns the id (0 only from an engine that refuses the request, which
    // then subscribes nobody).
    virtual std::int64_t RequestMove(const SimulatedMovementType& kind, std::int32_t value,
                                     ISimulatedMoveEnded* subscriber) = 0;
    // Adds the subscriber unless it is already subscribed.
    virtual void SubscribeToSimulatedMoveEnded(ISimulatedMoveEnded* subscriber) = 0;
    // Removes it when present.
    virtual void UnsubscribeFromSimulatedMoveEnded(ISimulatedMoveEnded* subscriber) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
