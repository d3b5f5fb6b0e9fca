#pragma once

#include <cstdint>

#include "simulation/istatusbitsstore.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Every message under 0x0429 is answered with 0x042A carrying the 32 status
// bits.
// Contract as SimulatedParameterDeviceFeature; the store is the controller's
// and outlives the feature.
class SimulatedUniversalStatusBitsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedUniversalStatusBitsDeviceFeature(IStatusBitsStore& store);
};

}  // namespace Corvelin::MotionControl::Simulation::Features
