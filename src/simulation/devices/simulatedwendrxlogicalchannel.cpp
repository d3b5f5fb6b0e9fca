#include "simulation/devices/simulatedwendrxlogicalchannel.h"

#include "simulation/devices/simulatedbrushlesschannelresponders.h"
#include "simulation/features/simulateduniversalstatusdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The host starts a bay's updates with 0x0011; the bay answers the
// universal status.
std::span<const SimulatedResponderRow<SimulatedStageControllerParts<SimulatedWendrXLogicalChannelStateStore>>>
SimulatedWendrXLogicalChannelTraits::Rows() {
    return SimulatedBrushlessChannelResponders<SimulatedWendrXLogicalChannelStateStore, 0,
                                               Features::SimulatedUniversalStatusDeviceFeature>::Rows();
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
