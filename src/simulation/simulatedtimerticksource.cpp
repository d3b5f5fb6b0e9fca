/*
 * Builds one tick thread and gives each ticker shared ownership of it, so tickers may outlive the
 * source.
 */
#include "simulation/simulatedtimerticksource.h"

#include <utility>

#include "simulation/simulatedtimerticker.h"

namespace Corvelin::MotionControl::Simulation {

SimulatedTimerTickSource::SimulatedTimerTickSource(std::chrono::milliseconds period,
                                                   std::shared_ptr<Threading::IThreadLog> logger)
    : thread_(std::make_shared<SimulatedTickThread>(period, std::move(logger))) {}

std::unique_ptr<ISimulatedTicker> SimulatedTimerTickSource::CreateTicker(ISimulatedTickTarget& target) {
    // Registers the target at once; a thread that cannot start throws from here.
    return std::make_unique<SimulatedTimerTicker>(thread_, target);
}

}  // namespace Corvelin::MotionControl::Simulation
