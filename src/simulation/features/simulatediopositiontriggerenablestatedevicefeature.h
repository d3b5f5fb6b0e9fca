#pragma once

#include <cstdint>

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The position-trigger enable state in the header: 0x0273 is answered with
// 0x0274 carrying the channel in byte 2 and the state in byte 3, only when
// the controller has a channel; 0x0272 stores header byte 3.
// Contract as SimulatedParameterDeviceFeature; the store is the controller's
// and outlives the feature.
class SimulatedIoPositionTriggerEnableStateDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedIoPositionTriggerEnableStateDeviceFeature(ISimulatedIoPositionTriggerEnableStateStore& store);
};

}  // namespace Corvelin::MotionControl::Simulation::Features
