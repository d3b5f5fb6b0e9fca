#pragma once

#include <memory>

#include "simulation/isimulatedticker.h"
#include "simulation/isimulatedticktarget.h"

namespace Corvelin::MotionControl::Simulation {

// Where simulated engines get their time: the real period on a timer thread
// in a run, a hand-driven source in tests, so that both give the same
// positions tick for tick. A controller holds one and hands it to each of its
// engines; the source outlives the tickers it made.
class ISimulatedTickSource {
public:
    virtual ~ISimulatedTickSource() = default;

    // A ticker for target, asleep until its first Wake. The target is not
    // owned and must outlive the ticker. Any thread; does not block. Throws
    // std::bad_alloc or std::system_error when no ticker can be made (the
    // device factory catches them).
    virtual std::unique_ptr<ISimulatedTicker> CreateTicker(ISimulatedTickTarget& target) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
