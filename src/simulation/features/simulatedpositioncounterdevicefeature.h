#pragma once

#include <cstdint>

#include "simulation/ipositioncounterstore.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the position counter with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedPositionCounterDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedPositionCounterDeviceFeature(IPositionCounterStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<std::int32_t>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::PositionCounter,
              [&store] { return store.GetPosition(); }, [&store](const std::int32_t& value) { store.SetPosition(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
