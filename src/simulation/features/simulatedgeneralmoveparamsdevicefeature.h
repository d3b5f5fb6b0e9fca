#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the general move parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedGeneralMoveParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedGeneralMoveParamsDeviceFeature(IGeneralMoveParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_GeneralMoveParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::GeneralMoveParams,
              [&store] { return store.GetGeneralMoveParams(); }, [&store](const ZORV_GeneralMoveParams& value) { store.SetGeneralMoveParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
