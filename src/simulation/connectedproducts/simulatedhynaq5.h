/*
 * Supplies the identity, scales and limits of one rotary mount to the common simulated product
 * base, which does the rest of the construction.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated rotation mount for the compact DC servo controller.
class SimulatedHYNAQ5 final : public SimulatedDadazAConnectedProduct {
public:
    // The immediately called lambda yields a temporary for the base constructor; it captures
    // nothing, as no part of this object is ready yet.
    SimulatedHYNAQ5()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // Infinity replaces a travel length on this rotary mount. The scales and
                  // acceleration come from the HyndalQ5 constants, the top speed and its scale
                  // from HynAQ5.
                  return SimulatedDadazAStageConstants{"HYNAQ5", true, PositiveInfinity_FromFirmware, 6,
                                                       HyndalQ5_AccelerationScale, HyndalQ5_Acceleration, HyndalQ5_PositionScale,
                                                       HyndalQ5_VelocityScale, HynAQ5_MaxVelocity_FromFirmware,
                                                       HynAQ5_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::RotationMountQ5) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
