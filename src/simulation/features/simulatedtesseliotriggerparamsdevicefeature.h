#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the compact controller's trigger I/O parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedTesselIoTriggerParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedTesselIoTriggerParamsDeviceFeature(ITesselIoTriggerParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_TesselIoTriggerParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::TesselIoTriggerParams,
              [&store] { return store.GetTesselIoTriggerParams(); }, [&store](const ZORV_TesselIoTriggerParams& value) { store.SetTesselIoTriggerParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
