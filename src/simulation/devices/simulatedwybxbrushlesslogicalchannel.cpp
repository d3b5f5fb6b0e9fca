#include "simulation/devices/simulatedwybxbrushlesslogicalchannel.h"

#include "simulation/devices/simulatedbrushlesschannelresponders.h"
#include "simulation/features/simulatedwybornstatusdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The host starts a universal controller channel's updates with 0x0013
// (pushed as 0x0494); the channel answers its 16-byte channel status.
std::span<const SimulatedResponderRow<SimulatedStageControllerParts<SimulatedWybXBrushlessLogicalChannelStateStore>>>
SimulatedWybXBrushlessLogicalChannelTraits::Rows() {
    return SimulatedBrushlessChannelResponders<SimulatedWybXBrushlessLogicalChannelStateStore, 1,
                                               Features::SimulatedWybornStatusDeviceFeature>::Rows();
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
