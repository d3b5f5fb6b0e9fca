/*
 * Gives the base a getter that reads the store's bits when called and an empty setter; the lambda
 * keeps a reference, not a copy.
 */
#include "simulation/features/simulateduniversalstatusbitsdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

SimulatedUniversalStatusBitsDeviceFeature::SimulatedUniversalStatusBitsDeviceFeature(IStatusBitsStore& store)
    : SimulatedParameterDeviceFeature(RecordRow<std::uint32_t>(
          Protocol::Qel::HostControllerProtocol::ParameterMessageSets::UniversalStatusBits,
          [&store] { return store.GetStatusBits(); }, {}, true)) {}

}  // namespace Corvelin::MotionControl::Simulation::Features
