/*
 * Supplies the base with one header-value row built from three callbacks: the channel, the stored
 * state and the store's setter.
 */
#include "simulation/features/simulatediopositiontriggerenablestatedevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The row is built before the base exists, so the channel is wrapped in a lambda; calling
// Channel() here would use an unconstructed object.
SimulatedIoPositionTriggerEnableStateDeviceFeature::SimulatedIoPositionTriggerEnableStateDeviceFeature(
    ISimulatedIoPositionTriggerEnableStateStore& store)
    : SimulatedParameterDeviceFeature(HeaderValueRow<ZORV_IoPositionTriggerEnableState>(
          Protocol::Qel::HostControllerProtocol::ParameterMessageSets::IoPositionTriggerEnableState, false,
          [this] { return Channel(); }, [&store] { return store.GetPositionTriggerEnableState(); },
          [&store](ZORV_IoPositionTriggerEnableState state) { store.SetPositionTriggerEnableState(state); })) {}

}  // namespace Corvelin::MotionControl::Simulation::Features
