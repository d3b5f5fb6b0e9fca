#pragma once

#include <chrono>
#include <memory>

#include "simulation/isimulatedticksource.h"
#include "simulation/simulatedtickthread.h"
#include "threading/ithreadlog.h"

namespace Corvelin::MotionControl::Simulation {

// Real simulated time: every ticker made here ticks on the source's one
// tick thread, one period apart, while its target has work, and costs
// nothing while it has none; the thread sleeps on a condition (no wake-ups)
// while no target has work, and starts with the first ticker. Any thread.
class SimulatedTimerTickSource : public ISimulatedTickSource {
public:
    static constexpr std::chrono::milliseconds DefaultPeriod{100};

    // `logger` (may be null): see SimulatedTickThread.
    explicit SimulatedTimerTickSource(std::chrono::milliseconds period = DefaultPeriod,
                                      std::shared_ptr<Threading::IThreadLog> logger = {});

    std::unique_ptr<ISimulatedTicker> CreateTicker(ISimulatedTickTarget& target) override;

private:
    std::shared_ptr<SimulatedTickThread> thread_;
};

}  // namespace Corvelin::MotionControl::Simulation
