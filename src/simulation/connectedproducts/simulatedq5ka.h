/*
 * Builds a linear actuator from the shared simulated product base, using scales of its own and the
 * settings group common to the Q5 actuators.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated 6 mm Q5 actuator for the compact DC servo controller.
class SimulatedQ5KA final : public SimulatedDadazAConnectedProduct {
public:
    // The group argument is also used by the 25 mm Q7 actuator, so changing it affects more than
    // the Q5 classes.
    SimulatedQ5KA()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // Top speed is specific to this length, while the firmware velocity scale beside
                  // it is shared by the Q5 actuators.
                  return SimulatedDadazAStageConstants{"Q5KA", false, 6 * Q5KA_PositionScale, 11,
                                                       Q5KA_AccelerationScale, Q5KA_Acceleration, Q5KA_PositionScale,
                                                       Q5KA_VelocityScale, Q5KA_MaxVelocity_FromFirmware,
                                                       Q5_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::ActuatorQ5) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
