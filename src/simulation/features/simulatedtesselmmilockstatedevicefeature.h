#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The panel lock in the header: 0x0251 is answered with 0x0252 carrying 0 in
// byte 2 and the state in byte 3; 0x0250 stores header byte 3.
// Contract as SimulatedParameterDeviceFeature; the store is the controller's
// and outlives the feature.
class SimulatedTesselMmiLockStateDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedTesselMmiLockStateDeviceFeature(ITesselMmiLockStateStore& store);
};

}  // namespace Corvelin::MotionControl::Simulation::Features
