#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the DC PID parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedDcPidParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedDcPidParamsDeviceFeature(IDcPidParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_DcPidParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::DcPidParams,
              [&store] { return store.GetDcPidParams(); }, [&store](const ZORV_DcPidParams& value) { store.SetDcPidParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
