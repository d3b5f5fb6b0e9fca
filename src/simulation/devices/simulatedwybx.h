#pragma once

#include "simulation/describedsimulation.h"
#include "simulation/devices/simulatedrackunit.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The simulated universal motor controller "WYBX", declared on the rack
// shape (SimulatedRackUnit): a main unit of device type 20 with two
// analog monitors, three auxiliary ports, two I/O ports (three with three
// channels) and the rack's display and bay occupancy, carrying two channels
// whose kind the leading digits of their serial numbers give (brushless
// 126, stepper 127). The variant answers "WYBX" and two channels whatever
// its type. Any thread; the product is constant.
class SimulatedWybX {
public:
    static const SimulatedRackProduct& Product();
    // The factory's creator. A channel that cannot be built (a brushless
    // stage not known) refuses the whole creation with its reason. Throws std::bad_alloc or std::system_error
    // (the caller catches them).
    static SimulationCreation Create(const DescribedSimulation& described, const SimulatedControllerContext& context);
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
