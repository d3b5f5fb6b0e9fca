#pragma once

#include <cstdint>

#include "simulation/features/isimulatedindexedstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Auxiliary I/O, without channel word: the valid ports are 1, 2 and 4 as the
// count (1 to 3; more counts as 3) allows. 0x0267 names a port in header
// byte 3 and is answered with port, mode (0 for an invalid port) and the
// software states; 0x0266 stores the software states always and the mode
// only for a valid port.
// Contract as SimulatedParameterDeviceFeature; the store is the controller's
// and outlives the feature.
class SimulatedAuxIoConfigurationParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    SimulatedAuxIoConfigurationParamsDeviceFeature(ISimulatedAuxIoConfigurationParamsStore& store, int portCount);
};

}  // namespace Corvelin::MotionControl::Simulation::Features
