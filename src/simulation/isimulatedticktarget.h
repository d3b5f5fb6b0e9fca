#pragma once

namespace Corvelin::MotionControl::Simulation {

// What a simulated engine offers its ticker: one step of simulated time.
// Called on the ticker's thread (a timer thread in a real run, the test
// thread under a manual source), never twice at once for one target. May send
// (callbacks to features) and may call the ticker's Wake.
class ISimulatedTickTarget {
public:
    virtual ~ISimulatedTickTarget() = default;

    // Returns whether the target has more work (another tick is wanted); once
    // it returns false the ticker sleeps until the next Wake.
    virtual bool Tick() = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
