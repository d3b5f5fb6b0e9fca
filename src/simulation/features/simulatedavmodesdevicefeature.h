#pragma once

#include <cstdint>

#include "simulation/features/isimulatedfeaturerecordstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers a request for the LED modes with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedAvModesDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedAvModesDeviceFeature(ISimulatedAvModesStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_AvMode>(
              Protocol::Qel::HostControllerProtocol::ParameterMessageSets::AvModes,
              [&store] { return store.GetAvModes(); }, [&store](const ZORV_AvMode& value) { store.SetAvModes(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
