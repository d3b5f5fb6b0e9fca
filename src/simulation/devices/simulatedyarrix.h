#pragma once

#include "simulation/describedsimulation.h"
#include "simulation/devices/simulatedrackunit.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The simulated benchtop piezo racks "YARRIB" (two bays) and "YARRIC"
// (three), declared on the rack shape (SimulatedRackUnit): a main unit of
// device type 3 that answers only hardware information, its digital
// outputs, bay occupancy and disconnect, carrying one piezo channel
// (SimulatedYarriXLogicalChannel) per bay. Any thread; the products are
// constant.
class SimulatedYarriX {
public:
    static const SimulatedRackProduct& YarriBProduct();
    static const SimulatedRackProduct& YarriCProduct();
    // The factory's creators. Refused without a tick source. Throw
    // std::bad_alloc or std::system_error (the caller catches them).
    static SimulationCreation CreateYarriB(const DescribedSimulation& described,
                                           const SimulatedControllerContext& context);
    static SimulationCreation CreateYarriC(const DescribedSimulation& described,
                                           const SimulatedControllerContext& context);
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
