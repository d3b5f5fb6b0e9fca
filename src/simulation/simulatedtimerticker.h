#pragma once

#include <chrono>
#include <memory>

#include "simulation/isimulatedticker.h"
#include "simulation/isimulatedticktarget.h"
#include "threading/workerthread.h"

namespace Corvelin::MotionControl::Simulation {

// A ticker on a worker thread: after a Wake it waits one period, ticks, and
// goes on while the target has work; then it sleeps on a condition until the
// next Wake. The period is counted from the end of the previous tick, so
// lateness is never made up.
//
// The constructor starts the thread (last); the destructor stops it (first)
// and waits for a running tick even past the worker's stop limit, since the
// target may go as soon as it returns. Never destroy it from its own tick.
class SimulatedTimerTicker : public ISimulatedTicker {
public:
    // Throws std::system_error when the thread cannot be started.
    SimulatedTimerTicker(std::chrono::milliseconds period, ISimulatedTickTarget& target);
    ~SimulatedTimerTicker() override;

    SimulatedTimerTicker(const SimulatedTimerTicker&) = delete;
    SimulatedTimerTicker& operator=(const SimulatedTimerTicker&) = delete;

    void Wake() override;

private:
    struct SharedState;

    std::shared_ptr<SharedState> state_;
    Threading::WorkerThread worker_;
};

}  // namespace Corvelin::MotionControl::Simulation
