#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the compact controller's position-trigger parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedTesselPositionTriggerParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedTesselPositionTriggerParamsDeviceFeature(ITesselPositionTriggerParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_TesselPositionTriggerParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::TesselPositionTriggerParams,
              [&store] { return store.GetTesselPositionTriggerParams(); }, [&store](const ZORV_TesselPositionTriggerParams& value) { store.SetTesselPositionTriggerParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
