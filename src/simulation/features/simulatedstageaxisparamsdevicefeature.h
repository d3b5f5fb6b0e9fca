#pragma once

#include <cstdint>

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the stage axis parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedStageAxisParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedStageAxisParamsDeviceFeature(ISimulatedStageAxisParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_StageAxisParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::StageAxisParams,
              [&store] { return store.GetStageAxisParams(); }, [&store](const ZORV_StageAxisParams& value) { store.SetStageAxisParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
