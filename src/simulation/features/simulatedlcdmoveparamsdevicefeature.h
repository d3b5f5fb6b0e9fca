#pragma once

#include <cstdint>

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the display move parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedLcdMoveParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedLcdMoveParamsDeviceFeature(ISimulatedLcdMoveParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_LcdMoveParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::LcdMoveParams,
              [&store] { return store.GetLcdMoveParams(); }, [&store](const ZORV_LcdMoveParams& value) { store.SetLcdMoveParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
