#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the home parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedHomeParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedHomeParamsDeviceFeature(IHomeParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_HomeParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::HomeParams,
              [&store] { return store.GetHomeParams(); }, [&store](const ZORV_HomeParams& value) { store.SetHomeParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
