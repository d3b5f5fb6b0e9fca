#pragma once

#include <cstdint>

#include "simulation/features/isimulatedindexedstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Per port, without channel word: 0x0264 names it in header byte 3 and is
// answered with the port word and the 4-byte record; 0x0263 carries the port
// word and the record. Ports outside 1 to the count (0 included) are neither
// answered nor stored.
// Contract as SimulatedParameterDeviceFeature; the store is the controller's
// and outlives the feature.
class SimulatedIoConfigurationParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    SimulatedIoConfigurationParamsDeviceFeature(ISimulatedIoConfigurationParamsStore& store, ZORV_IoPortNumber portCount);
};

}  // namespace Corvelin::MotionControl::Simulation::Features
