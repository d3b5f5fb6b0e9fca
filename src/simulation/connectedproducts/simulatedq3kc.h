/*
 * Passes the constants of one linear actuator to the shared simulated product base and adds no
 * members beyond the constructor.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated 25 mm Q3 actuator for the compact DC servo controller.
class SimulatedQ3KC final : public SimulatedDadazAConnectedProduct {
public:
    // Both arguments are evaluated before the base constructor starts, so neither may depend on
    // members of this object.
    SimulatedQ3KC()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // The position scale is used twice, for the travel and as a value of its own;
                  // both must name the same constant to agree.
                  return SimulatedDadazAStageConstants{"Q3KC", false, 25 * Q3KC_PositionScale, 4,
                                                       Q3KC_AccelerationScale, Q3KC_Acceleration, Q3KC_PositionScale,
                                                       Q3KC_VelocityScale, Q3_MaxVelocity_FromFirmware,
                                                       Q3_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::ActuatorQ3) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
