/*
 * Sets up the common simulated product base for a linear actuator whose constants differ from its
 * Q3 siblings mainly in travel and scales.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated 12 mm Q3 actuator for the compact DC servo controller.
class SimulatedQ3KB final : public SimulatedDadazAConnectedProduct {
public:
    // The lambda lets the using-directive shorten the constant names without exposing them to
    // files that include this header.
    SimulatedQ3KB()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // Values are matched by position, so their order must follow the struct's
                  // fields; false marks the stage as linear.
                  return SimulatedDadazAStageConstants{"Q3KB", false, 12 * Q3KB_PositionScale, 3,
                                                       Q3KB_AccelerationScale, Q3KB_Acceleration, Q3KB_PositionScale,
                                                       Q3KB_VelocityScale, Q3_MaxVelocity_FromFirmware,
                                                       Q3_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::ActuatorQ3) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
