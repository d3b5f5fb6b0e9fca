#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the potentiometer parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedPotentiometerParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedPotentiometerParamsDeviceFeature(IPotentiometerParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_PotentiometerParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::PotentiometerParams,
              [&store] { return store.GetPotentiometerParams(); }, [&store](const ZORV_PotentiometerParams& value) { store.SetPotentiometerParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
