/*
 * Gives the shared simulated product base the data of one linear actuator, whose firmware speed
 * limit the 25 mm Q7 actuator also uses.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated 25 mm Q5 actuator for the compact DC servo controller.
class SimulatedQ5KC final : public SimulatedDadazAConnectedProduct {
public:
    // All that sets this class apart is in these two base arguments: the stage's own constants,
    // then the group settings.
    SimulatedQ5KC()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // Two velocity scales are passed: the stage's own comes before the top speed,
                  // the Q5 firmware one after it, so they must not be swapped.
                  return SimulatedDadazAStageConstants{"Q5KC", false, 25 * Q5KC_PositionScale, 9,
                                                       Q5KC_AccelerationScale, Q5KC_Acceleration, Q5KC_PositionScale,
                                                       Q5KC_VelocityScale, Q5KC_MaxVelocity_FromFirmware,
                                                       Q5_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::ActuatorQ5) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
