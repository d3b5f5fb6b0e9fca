#pragma once

#include <cstdint>

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the profile mode parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedProfileModeParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedProfileModeParamsDeviceFeature(ISimulatedProfileModeParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_ProfileModeParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::ProfileModeParams,
              [&store] { return store.GetProfileModeParams(); }, [&store](const ZORV_ProfileModeParams& value) { store.SetProfileModeParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
