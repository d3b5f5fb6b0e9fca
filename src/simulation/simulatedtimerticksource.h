#pragma once

#include <chrono>
#include <memory>

#include "simulation/isimulatedticksource.h"

namespace Corvelin::MotionControl::Simulation {

// Real simulated time: every ticker made here ticks on a thread of its own,
// one period apart, while its target has work, and sleeps on a condition
// (no wake-ups) while it has none. Any thread.
class SimulatedTimerTickSource : public ISimulatedTickSource {
public:
    static constexpr std::chrono::milliseconds DefaultPeriod{100};

    explicit SimulatedTimerTickSource(std::chrono::milliseconds period = DefaultPeriod);

    std::unique_ptr<ISimulatedTicker> CreateTicker(ISimulatedTickTarget& target) override;

private:
    std::chrono::milliseconds period_;
};

}  // namespace Corvelin::MotionControl::Simulation
