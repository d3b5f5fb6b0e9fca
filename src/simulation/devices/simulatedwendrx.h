#pragma once

#include "simulation/describedsimulation.h"
#include "simulation/devices/simulatedrackunit.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The simulated benchtop brushless rack in its three housings WENDRA,
// WENDRB and WENDRC (variant types 0, 1, 2; one, two and three bays),
// declared on the rack shape (SimulatedRackUnit): a main unit of device
// type 0 with two analog monitors, three auxiliary ports, two I/O ports
// (three with three bays) and the rack's display and bay occupancy,
// carrying one SimulatedWendrXLogicalChannel per bay with the stage its
// entry names. The rack and every bay report the housing's model, from the
// one variant they share. Any thread; the products are constant.
class SimulatedWendrX {
public:
    // The factory's creator for any of the three models ("PartNumber"). A
    // bay whose stage the family does not know refuses the whole creation
    // with its reason. Throws std::bad_alloc or std::system_error (the
    // caller catches them).
    static SimulationCreation Create(const DescribedSimulation& described, const SimulatedControllerContext& context);
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
