#pragma once

#include <cstdint>

#include "protocol/parametermessageset.h"
#include "simulation/features/isimulatedsolenoidstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// 0x0429 is answered with 0x042A carrying the channel word and the status
// bits (the word at offset 8 of the solenoid status). Contract as
// SimulatedParameterDeviceFeature; the store outlives the feature.
class SimulatedSolenoidStatusBitsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedSolenoidStatusBitsDeviceFeature(ISimulatedSolenoidStatusReadOnlyStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<std::uint32_t>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::UniversalStatusBits,
              [&store] { return static_cast<std::uint32_t>(store.GetSolenoidStatus().statusBits); }, {})) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
