#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the encoder count with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedEncoderCounterDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedEncoderCounterDeviceFeature(IEncoderCounterStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<std::int32_t>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::EncoderCounter,
              [&store] { return store.GetEncoderCounter(); }, [&store](const std::int32_t& value) { store.SetEncoderCounter(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
