#pragma once

#include <string>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Simulation {

// Creates simulated controllers from a description text. Called on an
// application thread; blocks while the simulation is built and announced.
class ICreateSimulation {
public:
    virtual ~ICreateSimulation() = default;

    // 0; 24 (SimulationCreationError) when the description makes no
    // controller; 12 (InvalidArgument) when its serial numbers collide with
    // each other or with a live simulation's; 8 (StartRequired) from the
    // system manager unless started.
    virtual ResultCode CreateSimulation(const std::string& description) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
