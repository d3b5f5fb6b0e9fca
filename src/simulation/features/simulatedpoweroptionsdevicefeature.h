#pragma once

#include <cstdint>

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Power options in the header: 0xCDDE is answered with 0xCDDF carrying the
// option in byte 2; 0xCDDD stores header byte 2.
// Contract as SimulatedParameterDeviceFeature; the store is the controller's
// and outlives the feature.
class SimulatedPowerOptionsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedPowerOptionsDeviceFeature(ISimulatedPowerOptionsStore& store);
};

}  // namespace Corvelin::MotionControl::Simulation::Features
