/*
 * Supplies the 50 mm member of the TranslationQ5 group: the constructor builds its constants and
 * passes them to the base, and the class adds no state or methods.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated 50 mm translation stage for the compact DC servo controller.
class SimulatedBRESBQ5 final : public SimulatedDadazAConnectedProduct {
public:
    SimulatedBRESBQ5()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // The third value is computed from BresBQ5_PositionScale, so it follows a change
                  // of that scale. Q5_VelocityScale_FromFirmware carries no stage name and is
                  // shared with the other Q5 stages.
                  return SimulatedDadazAStageConstants{"BRESB-Q5", false, 50 * BresBQ5_PositionScale, 8,
                                                       BresBQ5_AccelerationScale, BresBQ5_Acceleration, BresBQ5_PositionScale,
                                                       BresBQ5_VelocityScale, BresBQ5_MaxVelocity_FromFirmware,
                                                       Q5_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::TranslationQ5) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
