#pragma once

#include <cstdint>

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the track and settle parameters with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedTrackSettleParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedTrackSettleParamsDeviceFeature(ISimulatedTrackSettleParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_TrackSettleParams>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::TrackSettleParams,
              [&store] { return store.GetTrackSettleParams(); }, [&store](const ZORV_TrackSettleParams& value) { store.SetTrackSettleParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
