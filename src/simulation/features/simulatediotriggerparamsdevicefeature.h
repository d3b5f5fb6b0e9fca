#pragma once

#include <cstdint>

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the trigger I/O parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedIoTriggerParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedIoTriggerParamsDeviceFeature(ISimulatedIoTriggerParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_IoTriggerParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::IoTriggerParams,
              [&store] { return store.GetIoTriggerParams(); }, [&store](const ZORV_IoTriggerParams& value) { store.SetIoTriggerParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
