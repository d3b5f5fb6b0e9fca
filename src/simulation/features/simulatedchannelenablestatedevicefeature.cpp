/*
 * Binds the enable state in the store to a message row that carries it in the header.
 */
#include "simulation/features/simulatedchannelenablestatedevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The row is built before the base exists, so Channel() may be called only after construction.
SimulatedChannelEnableStateDeviceFeature::SimulatedChannelEnableStateDeviceFeature(IChannelEnableStateStore& store)
    : SimulatedParameterDeviceFeature(HeaderValueRow<ZORV_EnableState>(
          Protocol::Qel::HostControllerProtocol::ParameterMessageSets::ChannelEnableState, false,
          [this] { return Channel(); }, [&store] { return store.GetChannelEnableState(); },
          [&store](ZORV_EnableState state) { store.SetChannelEnableState(state); })) {}

}  // namespace Corvelin::MotionControl::Simulation::Features
