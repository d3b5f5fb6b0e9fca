#pragma once

#include <cstdint>

#include "simulation/features/isimulateddigitalinputsreadonlystore.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers every message under 0x0226 with the 32 input bits (no channel
// word). Contract as SimulatedParameterDeviceFeature.
class SimulatedDigitalInputsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedDigitalInputsDeviceFeature(ISimulatedDigitalInputsReadOnlyStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<std::uint32_t>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::DigitalInputs,
              [&store] { return store.GetDigitalInputs(); }, {}, true)) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
