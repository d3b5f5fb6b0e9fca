/*
 * Defines one simulated stage by handing a single set of constants and the group TranslationQ5 to
 * the shared base class, which supplies all other behaviour.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated 25 mm translation stage for the compact DC servo controller.
class SimulatedBRESAQ5 final : public SimulatedDadazAConnectedProduct {
public:
    SimulatedBRESAQ5()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // The values go in by position, so their order must stay that of
                  // SimulatedDadazAStageConstants. The lambda runs while the base's arguments are
                  // built and keeps the using-directive out of files that include this header.
                  return SimulatedDadazAStageConstants{"BRESA-Q5", false, 25 * BresAQ5_PositionScale, 7,
                                                       BresAQ5_AccelerationScale, BresAQ5_Acceleration, BresAQ5_PositionScale,
                                                       BresAQ5_VelocityScale, BresAQ5_MaxVelocity_FromFirmware,
                                                       Q5_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::TranslationQ5) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
