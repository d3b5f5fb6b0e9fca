#pragma once

#include <cstdint>

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the display parameters (no channel word) with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedLcdDisplayParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedLcdDisplayParamsDeviceFeature(ISimulatedLcdDisplayParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_LcdDisplayParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::LcdDisplayParams,
              [&store] { return store.GetLcdDisplayParams(); }, [&store](const ZORV_LcdDisplayParams& value) { store.SetLcdDisplayParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
