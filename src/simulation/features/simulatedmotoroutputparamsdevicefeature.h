#pragma once

#include <cstdint>

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the motor output parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedMotorOutputParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedMotorOutputParamsDeviceFeature(ISimulatedMotorOutputParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_MotorOutputParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::MotorOutputParams,
              [&store] { return store.GetMotorOutputParams(); }, [&store](const ZORV_MotorOutputParams& value) { store.SetMotorOutputParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
