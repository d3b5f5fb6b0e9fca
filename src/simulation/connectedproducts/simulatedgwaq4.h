/*
 * Describes one endlessly turning stage as constants handed to the shared base class, adding no
 * state or behaviour of its own.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated continuous rotation stage on a Q4 motor for the compact DC servo controller.
class SimulatedGWAQ4 final : public SimulatedDadazAConnectedProduct {
public:
    // The constants are built as an argument, before the base exists, inside a lambda that limits
    // the using-directive to its own body.
    SimulatedGWAQ4()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // Unlike the Q3 rotation stage, this one has its own top speed and firmware
                  // velocity scale, so changing the Q3 motor values leaves it alone.
                  return SimulatedDadazAStageConstants{"GWAQ4", true, PositiveInfinity_FromFirmware, 12,
                                                       GwAQ4_AccelerationScale, GwAQ4_Acceleration, GwAQ4_PositionScale,
                                                       GwAQ4_VelocityScale, GwAQ4_MaxVelocity_FromFirmware,
                                                       GwAQ4_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::ContinuousRotationQ4) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
