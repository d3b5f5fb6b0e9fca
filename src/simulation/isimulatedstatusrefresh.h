#pragma once

namespace Corvelin::MotionControl::Simulation {

// Asks a channel's motion engine for one idle tick, so that the bits it
// derives from the position (the limits, settled) follow a position written
// from outside (the position counter). Any thread; never blocks beyond the
// engine's lock; cannot fail.
class ISimulatedStatusRefresh {
public:
    virtual ~ISimulatedStatusRefresh() = default;

    virtual void RefreshStatus() = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
