#pragma once

#include "simulation/connectedproducts/igetsimulateddcconnectedproductid.h"
#include "simulation/connectedproducts/igetsimulateddcpidparams.h"
#include "simulation/connectedproducts/igetsimulatedjoystickacceleration.h"
#include "simulation/connectedproducts/igetsimulatedjoystickmaxvelocity.h"
#include "simulation/connectedproducts/isimulatedconnectedproduct.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// A stage of the simulated compact DC servo controller: the common stage
// values plus its DC identity, servo-loop record and joystick values.
// Immutable: any thread, never blocks. Handed out shared by the family's
// factory; the controller copies what it needs and keeps no reference.
class ISimulatedDadazAConnectedProduct : public IGetSimulatedDcConnectedProductId,
                                         public IGetSimulatedDcPidParams,
                                         public IGetSimulatedJoystickAcceleration,
                                         public IGetSimulatedJoystickMaxVelocity,
                                         public ISimulatedConnectedProduct {
public:
    ~ISimulatedDadazAConnectedProduct() override = default;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
