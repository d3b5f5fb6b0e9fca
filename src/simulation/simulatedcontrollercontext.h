#pragma once

namespace Corvelin::MotionControl::Simulation {

// What the simulation factory hands every controller it builds besides the
// description: the services a controller's engines run on. The engines'
// tick source joins it, so that tests can drive time by hand. Copied into
// each controller; its members are shared.
struct SimulatedControllerContext {};

}  // namespace Corvelin::MotionControl::Simulation
