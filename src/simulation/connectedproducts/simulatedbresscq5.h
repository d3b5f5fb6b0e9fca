/*
 * Supplies the 100 mm member of the TranslationQ5 group, differing from its 25 mm and 50 mm
 * siblings only in the constants it gives the base constructor.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated 100 mm translation stage for the compact DC servo controller.
class SimulatedBRESSCQ5 final : public SimulatedDadazAConnectedProduct {
public:
    SimulatedBRESSCQ5()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // These must be the BressCQ5 constants throughout: the namespace also holds the
                  // siblings' similar names. The set is complete before the base constructor
                  // starts, so nothing here depends on a half-built object.
                  return SimulatedDadazAStageConstants{"BRESSC-Q5", false, 100 * BressCQ5_PositionScale, 24,
                                                       BressCQ5_AccelerationScale, BressCQ5_Acceleration, BressCQ5_PositionScale,
                                                       BressCQ5_VelocityScale, BressCQ5_MaxVelocity_FromFirmware,
                                                       Q5_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::TranslationQ5) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
