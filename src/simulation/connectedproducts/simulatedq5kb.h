/*
 * Hands the shared simulated product base a linear actuator's constants, with a top speed separate
 * from those of the other Q5 lengths.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated 12 mm Q5 actuator for the compact DC servo controller.
class SimulatedQ5KB final : public SimulatedDadazAConnectedProduct {
public:
    // Wrapping the constants in a called lambda gives the base a finished value while the short
    // names stay local to this constructor.
    SimulatedQ5KB()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // The travel limit is in the position scale's units, not millimetres: a scale of
                  // 1000 would give 12000.
                  return SimulatedDadazAStageConstants{"Q5KB", false, 12 * Q5KB_PositionScale, 10,
                                                       Q5KB_AccelerationScale, Q5KB_Acceleration, Q5KB_PositionScale,
                                                       Q5KB_VelocityScale, Q5KB_MaxVelocity_FromFirmware,
                                                       Q5_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::ActuatorQ5) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
