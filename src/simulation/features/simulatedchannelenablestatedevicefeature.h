#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The enable state in the header: 0x0211 is answered with 0x0212 carrying
// the channel in byte 2 and the state in byte 3, only when the controller has
// a channel; 0x0210 stores header byte 3.
// Contract as SimulatedParameterDeviceFeature; the store is the controller's
// and outlives the feature.
class SimulatedChannelEnableStateDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedChannelEnableStateDeviceFeature(IChannelEnableStateStore& store);
};

}  // namespace Corvelin::MotionControl::Simulation::Features
