#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the button parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedButtonParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedButtonParamsDeviceFeature(IButtonParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_ButtonParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::ButtonParams,
              [&store] { return store.GetButtonParams(); }, [&store](const ZORV_ButtonParams& value) { store.SetButtonParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
