/*
 * Binds the panel lock state to its message set through two lambdas, one reading the store and one
 * writing it.
 */
#include "simulation/features/simulatedtesselmmilockstatedevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Both lambdas hold the store by reference and run after construction has finished.
SimulatedTesselMmiLockStateDeviceFeature::SimulatedTesselMmiLockStateDeviceFeature(ITesselMmiLockStateStore& store)
    : SimulatedParameterDeviceFeature(HeaderValueRow<ZORV_TesselMmiLockState>(
          Protocol::Qel::HostControllerProtocol::ParameterMessageSets::TesselMmiLockState, false, {},
          [&store] { return store.GetTesselMmiLockState(); },
          [&store](ZORV_TesselMmiLockState state) { store.SetTesselMmiLockState(state); })) {}

}  // namespace Corvelin::MotionControl::Simulation::Features
