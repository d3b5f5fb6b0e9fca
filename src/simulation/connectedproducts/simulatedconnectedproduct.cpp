/*
 * Builds the common part of a simulated motor stage: flag, travel and part number are copied in
 * the initializer list, then five parameter objects each fill one driver record in the body.
 */
#include "simulation/connectedproducts/simulatedconnectedproduct.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

SimulatedConnectedProduct::SimulatedConnectedProduct(const std::string& partNumber, bool hasRotaryActuator,
                                                     double maxPosition,
                                                     const Features::SimulatedGeneralMoveParams& generalMove,
                                                     const Features::SimulatedHomeParams& home,
                                                     const Features::SimulatedJogParams& jog,
                                                     const Features::SimulatedLimitSwitchParams& limitSwitch,
                                                     const Features::SimulatedVelocityParams& velocity)
    : hasRotaryActuator_(hasRotaryActuator), maxPosition_(maxPosition), partNumber_(partNumber) {
    // The records have `{}` initializers, so a field CopyToStruct leaves alone reads as zero; each
    // copy fills a different record, so their order is free.
    generalMove.CopyToStruct(generalMove_);
    home.CopyToStruct(home_);
    jog.CopyToStruct(jog_);
    limitSwitch.CopyToStruct(limitSwitch_);
    velocity.CopyToStruct(velocity_);
}

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
