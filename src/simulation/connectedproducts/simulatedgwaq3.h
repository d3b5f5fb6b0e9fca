/*
 * Feeds one set of constants and a tuning group to the shared simulated product base, which gets
 * everything specific to this stage through its constructor.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated continuous rotation stage on a Q3 motor for the compact DC servo controller.
class SimulatedGWAQ3 final : public SimulatedDadazAConnectedProduct {
public:
    // The lambda runs before the base is constructed, so it must not touch this object; it also
    // keeps the using-directive out of the header's scope.
    SimulatedGWAQ3()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // Travel is infinite because the stage turns without an end; top speed and its
                  // firmware scale are the shared Q3 values.
                  return SimulatedDadazAStageConstants{"GWAQ3", true, PositiveInfinity_FromFirmware, 5,
                                                       GwAQ3_AccelerationScale, GwAQ3_Acceleration, GwAQ3_PositionScale,
                                                       GwAQ3_VelocityScale, Q3_MaxVelocity_FromFirmware,
                                                       Q3_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::ContinuousRotationQ3) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
