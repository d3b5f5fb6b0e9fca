#include "simulation/simulatedtimerticksource.h"

#include "simulation/simulatedtimerticker.h"

namespace Corvelin::MotionControl::Simulation {

SimulatedTimerTickSource::SimulatedTimerTickSource(std::chrono::milliseconds period)
    : thread_(std::make_shared<SimulatedTickThread>(period)) {}

std::unique_ptr<ISimulatedTicker> SimulatedTimerTickSource::CreateTicker(ISimulatedTickTarget& target) {
    return std::make_unique<SimulatedTimerTicker>(thread_, target);
}

}  // namespace Corvelin::MotionControl::Simulation
