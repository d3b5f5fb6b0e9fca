#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the compact controller's panel parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedTesselMmiParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedTesselMmiParamsDeviceFeature(ITesselMmiParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_TesselMmiParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::TesselMmiParams,
              [&store] { return store.GetTesselMmiParams(); }, [&store](const ZORV_TesselMmiParams& value) { store.SetTesselMmiParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
