/*
 * Configures the shared simulated product base as a linear actuator that takes both its speed
 * values and its settings group from the Q5 family.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated 25 mm Q7 actuator for the compact DC servo controller.
class SimulatedQ7KC final : public SimulatedDadazAConnectedProduct {
public:
    // The group here is the Q5 one, unlike the 6 and 12 mm Q7 actuators, so edits to the short Q7
    // group do not reach this class.
    SimulatedQ7KC()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // Travel is 25 times the position scale, so a scale of 1000 would give 25000;
                  // top speed matches the 25 mm Q5 actuator.
                  return SimulatedDadazAStageConstants{"Q7KC", false, 25 * Q7KC_PositionScale, 23,
                                                       Q7KC_AccelerationScale, Q7KC_Acceleration, Q7KC_PositionScale,
                                                       Q7KC_VelocityScale, Q5KC_MaxVelocity_FromFirmware,
                                                       Q5_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::ActuatorQ5) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
