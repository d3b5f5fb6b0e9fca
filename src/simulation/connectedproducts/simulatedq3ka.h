/*
 * Configures the shared simulated product base as a linear actuator, with travel worked out from
 * the position scale.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated 6 mm Q3 actuator for the compact DC servo controller.
class SimulatedQ3KA final : public SimulatedDadazAConnectedProduct {
public:
    // Shares its settings group with the 12 and 25 mm Q3 actuators, so an edit to that group
    // reaches all three.
    SimulatedQ3KA()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // Travel is millimetres times the position scale, so it follows a change of
                  // scale: at 1000 units per millimetre it would be 6000.
                  return SimulatedDadazAStageConstants{"Q3KA", false, 6 * Q3KA_PositionScale, 2,
                                                       Q3KA_AccelerationScale, Q3KA_Acceleration, Q3KA_PositionScale,
                                                       Q3KA_VelocityScale, Q3_MaxVelocity_FromFirmware,
                                                       Q3_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::ActuatorQ3) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
