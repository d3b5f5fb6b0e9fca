#pragma once

#include <functional>
#include <string>

#include "simulation/describedsimulation.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulationcreation.h"
#include "simulation/simulationreadingrule.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// One product the simulation factory knows: its part number, what it reads
// from a description, and how it is built. The creator looks its stages up
// (an unknown name gives SimulationCreation::UnknownStage) and builds the
// controller with SimulatedQelDevice::Make; it runs on the creating thread
// and may throw std::bad_alloc. A row without creator names a product that
// cannot be simulated yet.
struct SimulationFactoryRow {
    using Creator = std::function<SimulationCreation(const DescribedSimulation&, const SimulatedControllerContext&)>;

    std::string partNumber;
    SimulationReadingRule rule;
    Creator creator;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
