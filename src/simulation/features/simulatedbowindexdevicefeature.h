#pragma once

#include <cstdint>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the bow index with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedBowIndexDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedBowIndexDeviceFeature(IBowIndexStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_BowIndex>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::BowIndex,
              [&store] { return store.GetBowIndex(); }, [&store](const ZORV_BowIndex& value) { store.SetBowIndex(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
