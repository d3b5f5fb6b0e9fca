#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the jog parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedJogParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedJogParamsDeviceFeature(IJogParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_JogParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::JogParams,
              [&store] { return store.GetJogParams(); }, [&store](const ZORV_JogParams& value) { store.SetJogParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
