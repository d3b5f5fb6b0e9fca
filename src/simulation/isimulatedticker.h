#pragma once

namespace Corvelin::MotionControl::Simulation {

// The time of one simulated engine: ticks its target, one period apart, from
// a Wake until the target reports no more work. Owned by the engine; its
// destructor stops the ticks (after it returns no tick runs and none will),
// and must not run on the ticker's own thread.
class ISimulatedTicker {
public:
    virtual ~ISimulatedTicker() = default;

    // Asks for ticks. Any thread, the tick itself included; never blocks
    // beyond a short lock; a Wake during a tick that reports no more work
    // still brings one more tick.
    virtual void Wake() = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
