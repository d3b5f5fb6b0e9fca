#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "simulation/isimulatedticksource.h"

namespace Corvelin::MotionControl::Simulation {

// Simulated time by hand, for tests: Tick runs one tick of every awake ticker
// on the calling thread, so homing and moves take no real time and give the
// same positions as the timer source. Tickers count as awake as the timer
// ones do (from a Wake until their target reports no more work).
//
// Any thread; Tick holds the source's lock across the ticks, so a ticker
// destroyed on another thread waits for a running tick. A tick may call Wake
// (it is re-entrant on the ticking thread).
class SimulatedManualTickSource : public ISimulatedTickSource {
public:
    SimulatedManualTickSource();
    ~SimulatedManualTickSource() override;

    std::unique_ptr<ISimulatedTicker> CreateTicker(ISimulatedTickTarget& target) override;

    // One tick of every ticker awake at the call, in creation order; returns
    // how many ticked.
    std::size_t Tick();
    // Up to count ticks; stops early once no ticker is awake. Returns the
    // number of ticks run.
    std::size_t Tick(std::size_t count);
    std::size_t AwakeCount() const;

    struct Registry;

private:
    std::shared_ptr<Registry> registry_;
};

}  // namespace Corvelin::MotionControl::Simulation
