#pragma once

#include <cstdint>

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the joystick parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedJoystickParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedJoystickParamsDeviceFeature(ISimulatedJoystickParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_JoystickParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::JoystickParams,
              [&store] { return store.GetJoystickParams(); }, [&store](const ZORV_JoystickParams& value) { store.SetJoystickParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
