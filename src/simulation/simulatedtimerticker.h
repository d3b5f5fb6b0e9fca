#pragma once

#include <memory>

#include "simulation/isimulatedticker.h"
#include "simulation/isimulatedticktarget.h"
#include "simulation/simulatedtickthread.h"

namespace Corvelin::MotionControl::Simulation {

// A ticker on its source's shared tick thread: after a Wake it waits one
// period, ticks, and goes on while the target has work; then it sleeps until
// the next Wake, costing nothing. The period is counted from the end of the
// previous tick, so lateness is never made up.
//
// The constructor registers the target with the thread (starting it for
// the first ticker; throws std::system_error when it cannot); the destructor
// unregisters it and waits for a running tick of it, since the target may go
// as soon as it returns. Never destroy it from its own tick.
class SimulatedTimerTicker : public ISimulatedTicker {
public:
    SimulatedTimerTicker(std::shared_ptr<SimulatedTickThread> thread, ISimulatedTickTarget& target);
    ~SimulatedTimerTicker() override;

    SimulatedTimerTicker(const SimulatedTimerTicker&) = delete;
    SimulatedTimerTicker& operator=(const SimulatedTimerTicker&) = delete;

    void Wake() override;

private:
    std::shared_ptr<SimulatedTickThread> thread_;
    std::shared_ptr<SimulatedTickThread::Entry> entry_;
};

}  // namespace Corvelin::MotionControl::Simulation
