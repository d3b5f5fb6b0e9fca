/*
 * Defines the stage for an unidentified actuator purely by what it passes its base: one set of
 * constants plus the Unidentified group's factors.
 */
#pragma once

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Simulated actuator the controller cannot identify for the compact DC servo controller.
class SimulatedDadazAUnknown final : public SimulatedDadazAConnectedProduct {
public:
    // The lambda runs at once, so the constants exist before the base is constructed and the
    // using-directive stays local to it.
    SimulatedDadazAUnknown()
        : SimulatedDadazAConnectedProduct(
              [] {
                  using namespace SimulatedDadazAConstants;
                  // Values bind by position, so swapping neighbouring doubles would still compile;
                  // the four scales are Q3KA's, but the joystick scale is GwAQ3's.
                  return SimulatedDadazAStageConstants{Unknown_PartNumber, false, PositiveInfinity_FromFirmware, 1,
                                                       Q3KA_AccelerationScale, Q3KA_Acceleration, Q3KA_PositionScale,
                                                       Q3KA_VelocityScale, UnknownStage_MaxVelocity_FromFirmware,
                                                       GwAQ3_VelocityScale_FromFirmware};
              }(),
              SimulatedDadazAStageGroups::Unidentified) {}
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
