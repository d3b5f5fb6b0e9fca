/*
 * Serves the reading half of the limit-switch parameters through a row with a read callback only;
 * the setter feature is its counterpart with a write callback only.
 */
#pragma once

#include "simulation/features/simulatedparameterdevicefeature.h"
#include "simulation/isimulatedrecordstores.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers every message under 0x0424 with the limit-switch record. Contract
// as SimulatedParameterDeviceFeature.
class SimulatedLimitSwitchParamsGetterDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    // The empty braces stand in the write position, so no message handled here can reach the
    // store's record.
    explicit SimulatedLimitSwitchParamsGetterDeviceFeature(ILimitSwitchParamsReadOnlyStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_LimitSwitchParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::LimitSwitchParamsGetter,
              [&store] { return store.GetLimitSwitchParams(); }, {}, true)) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
