/*
 * Sets up the shared simulated product base as a linear actuator that has its own scales but
 * borrows its speed limit from the Q5 family.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated 6 mm Q7 actuator for the compact DC servo controller.
class SimulatedQ7KA final : public SimulatedDadazAConnectedProduct {
public:
    // The settings group is shared with the 12 mm Q7 actuator but not with the 25 mm one, which
    // takes the Q5 group.
    SimulatedQ7KA()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // The top speed is that of the 6 mm Q5 actuator, so editing that constant
                  // changes both.
                  return SimulatedDadazAStageConstants{"Q7KA", false, 6 * Q7KA_PositionScale, 21,
                                                       Q7KA_AccelerationScale, Q7KA_Acceleration, Q7KA_PositionScale,
                                                       Q7KA_VelocityScale, Q5KA_MaxVelocity_FromFirmware,
                                                       Q5_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::ActuatorQ7Short) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
