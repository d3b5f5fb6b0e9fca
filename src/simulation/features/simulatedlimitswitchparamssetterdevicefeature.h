#pragma once

#include "simulation/features/simulatedparameterdevicefeature.h"
#include "simulation/isimulatedrecordstores.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Stores the limit-switch record of every message under 0x0423 that carries
// one; sends nothing. Contract as SimulatedParameterDeviceFeature.
class SimulatedLimitSwitchParamsSetterDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedLimitSwitchParamsSetterDeviceFeature(ILimitSwitchParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_LimitSwitchParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::LimitSwitchParamsSetter, {},
              [&store](const ZORV_LimitSwitchParams& value) { store.SetLimitSwitchParams(value); }, true)) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
