#pragma once

#include <string>

#include "simulation/connectedproducts/igetsimulatedgeneralmoveparams.h"
#include "simulation/connectedproducts/igetsimulatedhasrotaryactuator.h"
#include "simulation/connectedproducts/igetsimulatedhomeparams.h"
#include "simulation/connectedproducts/igetsimulatedjogparams.h"
#include "simulation/connectedproducts/igetsimulatedlimitswitchparams.h"
#include "simulation/connectedproducts/igetsimulatedmaxposition.h"
#include "simulation/connectedproducts/igetsimulatedvelocityparams.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// The read-only view of a simulated stage through which a simulated
// controller's state store takes its starting values, and the movement
// engine its travel and rotary flag.
//
// A stage is immutable once built: any thread may call any getter; none
// blocks. Stages are shared-owned; record references live as long as the
// stage.
class ISimulatedConnectedProduct : public IGetSimulatedGeneralMoveParams,
                                   public IGetSimulatedHasRotaryActuator,
                                   public IGetSimulatedHomeParams,
                                   public IGetSimulatedJogParams,
                                   public IGetSimulatedLimitSwitchParams,
                                   public IGetSimulatedMaxPosition,
                                   public IGetSimulatedVelocityParams {
public:
    ~ISimulatedConnectedProduct() override = default;

    // The part number (or catalogue name) the stage was built with.
    virtual std::string GetPartNumber() const = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
