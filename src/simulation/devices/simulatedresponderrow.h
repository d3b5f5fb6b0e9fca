#pragma once

#include <memory>
#include <string_view>

#include "simulation/isimulatedqeldevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// One line of a simulated controller's registration table: a responder, by
// name, and how it is built from the controller's parts (its store, status
// adapter, engine, tick source: whatever Parts holds). The responder states
// its own keys (the message ids it answers); SimulatedResponderTable builds
// every row once, in table order, and registers it under those keys. `make`
// runs on the constructing thread, may throw std::bad_alloc, and its
// responder keeps references into the parts, which outlive it.
template <class Parts>
struct SimulatedResponderRow {
    std::string_view name;
    std::unique_ptr<ISimulatedQelDeviceFeature> (*make)(const Parts& parts);
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
