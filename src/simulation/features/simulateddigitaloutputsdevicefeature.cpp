/*
 * Exposes the stored output bits through a header-value row; the variant selects the message set
 * and nothing else, so both sets work on the same store.
 */
#include "simulation/features/simulateddigitaloutputsdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Sets = Protocol::Qel::HostControllerProtocol::ParameterMessageSets;

// The channel argument is left empty, as these messages carry only the bits.
SimulatedDigitalOutputsDeviceFeature::SimulatedDigitalOutputsDeviceFeature(IDigitalOutputsStore& store,
                                                                           std::uint16_t variant)
    : SimulatedParameterDeviceFeature(HeaderValueRow<ZORV_DigitalOutput>(
          variant == 0 ? Sets::ModuleDigitalOutputs : Sets::RackDigitalOutputs, true, {},
          [&store] { return store.GetDigitalOutputs(); },
          [&store](ZORV_DigitalOutput bits) { store.SetDigitalOutputs(bits); })) {}

}  // namespace Corvelin::MotionControl::Simulation::Features
