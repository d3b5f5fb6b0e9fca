/*
 * Ties a ticker's life and wake-ups to one entry on the shared thread.
 */
#include "simulation/simulatedtimerticker.h"

#include <utility>

namespace Corvelin::MotionControl::Simulation {

// thread_ is declared before entry_, so it is set before Add uses it.
SimulatedTimerTicker::SimulatedTimerTicker(std::shared_ptr<SimulatedTickThread> thread, ISimulatedTickTarget& target)
    : thread_(std::move(thread)), entry_(thread_->Add(target)) {}

SimulatedTimerTicker::~SimulatedTimerTicker() { thread_->Remove(entry_); }

void SimulatedTimerTicker::Wake() { thread_->Wake(*entry_); }

}  // namespace Corvelin::MotionControl::Simulation
