/*
 * Combines its own scales and acceleration with Q5 speed values to configure the shared simulated
 * product base as a linear actuator.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated 12 mm Q7 actuator for the compact DC servo controller.
class SimulatedQ7KB final : public SimulatedDadazAConnectedProduct {
public:
    // Uses the short Q7 group, as the 6 mm actuator does; a change there alters both.
    SimulatedQ7KB()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // Scales and acceleration are this actuator's own, but top speed comes from the
                  // Q5 actuator of the same length, with the Q5 firmware velocity scale.
                  return SimulatedDadazAStageConstants{"Q7KB", false, 12 * Q7KB_PositionScale, 22,
                                                       Q7KB_AccelerationScale, Q7KB_Acceleration, Q7KB_PositionScale,
                                                       Q7KB_VelocityScale, Q5KB_MaxVelocity_FromFirmware,
                                                       Q5_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::ActuatorQ7Short) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
