#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The digital outputs in the header: variant 0 takes the module messages
// (0x0214 answered with 0x0215, set 0x0213), variant 1 (or any other value)
// the rack messages (0x0229, 0x0230, set 0x0228); replies carry the bits in
// byte 2, sets are read from byte 2. The variant is the host-side
// digital-outputs variant, carried as its number.
// Contract as SimulatedParameterDeviceFeature; the store is the controller's
// and outlives the feature.
class SimulatedDigitalOutputsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    SimulatedDigitalOutputsDeviceFeature(IDigitalOutputsStore& store, std::uint16_t variant);
};

}  // namespace Corvelin::MotionControl::Simulation::Features
