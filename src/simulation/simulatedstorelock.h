#pragma once

#include <mutex>

namespace Corvelin::MotionControl::Simulation {

// The one recursive mutex of a product's state store, as the store's first
// (private) base, so that it exists before the slots built on it and goes
// after them.
struct SimulatedStoreLock {
    std::recursive_mutex storeMutex;
};

}  // namespace Corvelin::MotionControl::Simulation
