#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the preset absolute position with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedMoveAbsoluteParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedMoveAbsoluteParamsDeviceFeature(IMoveAbsoluteParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_MoveAbsoluteParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::MoveAbsoluteParams,
              [&store] { return store.GetMoveAbsoluteParams(); }, [&store](const ZORV_MoveAbsoluteParams& value) { store.SetMoveAbsoluteParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
