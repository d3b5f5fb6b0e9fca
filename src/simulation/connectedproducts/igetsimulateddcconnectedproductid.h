#pragma once

#include "simulation/connectedproducts/dcconnectedproductid.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// The number by which a DC servo controller reports this stage in its hardware information.
// Immutable stage: any thread, never blocks.
class IGetSimulatedDcConnectedProductId {
public:
    virtual ~IGetSimulatedDcConnectedProductId() = default;
    virtual DcConnectedProductId GetDcConnectedProductId() const = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
