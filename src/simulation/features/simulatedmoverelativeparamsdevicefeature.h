#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the preset relative distance with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedMoveRelativeParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedMoveRelativeParamsDeviceFeature(IMoveRelativeParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_MoveRelativeParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::MoveRelativeParams,
              [&store] { return store.GetMoveRelativeParams(); }, [&store](const ZORV_MoveRelativeParams& value) { store.SetMoveRelativeParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
