#pragma once

#include <memory>

#include "logging/iaddtexttolog.h"
#include "simulation/isimulatedticksource.h"

namespace Corvelin::MotionControl::Simulation {

// What the simulation factory hands every controller it builds besides the
// description: the services a controller's engines run on. Copied into each
// controller; its members are shared, and a controller keeps the tick source
// for as long as its engines tick. A creator refuses to build an engine
// without a tick source; the logger may be null (nothing is logged).
struct SimulatedControllerContext {
    std::shared_ptr<ISimulatedTickSource> ticks;
    std::shared_ptr<Logging::IAddTextToLog> logger;
    // The slower source of the signals a controller synthesises by itself
    // (the tracking controller's detector, 150 ms); null: they tick on
    // `ticks`.
    std::shared_ptr<ISimulatedTickSource> signalTicks = nullptr;
};

}  // namespace Corvelin::MotionControl::Simulation
