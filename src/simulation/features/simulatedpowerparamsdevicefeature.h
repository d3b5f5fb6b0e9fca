#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the power parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedPowerParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedPowerParamsDeviceFeature(IPowerParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_PowerParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::PowerParams,
              [&store] { return store.GetPowerParams(); }, [&store](const ZORV_PowerParams& value) { store.SetPowerParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
