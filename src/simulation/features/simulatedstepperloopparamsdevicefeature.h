#pragma once

#include <cstdint>

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the stepper loop parameters, passed through with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedStepperLoopParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedStepperLoopParamsDeviceFeature(ISimulatedStepperLoopParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_StepperLoopParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::StepperLoopParams,
              [&store] { return store.GetStepperLoopParams(); }, [&store](const ZORV_StepperLoopParams& value) { store.SetStepperLoopParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
