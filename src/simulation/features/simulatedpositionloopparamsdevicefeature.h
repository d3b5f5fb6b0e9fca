#pragma once

#include <cstdint>

#include "simulation/features/isimulatedindexedstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// 0x04D8 names the scenario in header byte 3 and is answered with the
// record, the scenario word and two zero bytes (26 bytes); 0x04D7 stores the
// record under the scenario word at data offset 22. A scenario the store
// does not hold is neither answered nor stored.
// Contract as SimulatedParameterDeviceFeature; the store is the controller's
// and outlives the feature.
class SimulatedPositionLoopParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedPositionLoopParamsDeviceFeature(ISimulatedPositionLoopParamsStore& store);
};

}  // namespace Corvelin::MotionControl::Simulation::Features
