#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the velocity parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedVelocityParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedVelocityParamsDeviceFeature(IVelocityParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_VelocityParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::VelocityParams,
              [&store] { return store.GetVelocityParams(); }, [&store](const ZORV_VelocityParams& value) { store.SetVelocityParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
