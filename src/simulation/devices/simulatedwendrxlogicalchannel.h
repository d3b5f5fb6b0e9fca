#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "productidentity/wendrxlogicalchannelconstants.h"
#include "simulation/connectedproducts/simulatedbrushlesschannelstage.h"
#include "simulation/devices/simulatedstagecontroller.h"
#include "simulation/devices/simulatedwendrxlogicalchannelconstants.h"
#include "simulation/devices/simulatedwendrxlogicalchannelstatestore.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A bay of the simulated benchtop brushless rack, a device of its own at
// its bay address (channel byte 1) carrying one stage
// (SimulatedStageController, placed by the rack): the brushless loops
// (current-loop sets by the scenario in the request; 0x04E9 and 0x04EA go
// unanswered), knob, joystick, triggers, profile and stage axis, end-of-move
// messages, status updates started with 0x0011, and the universal status,
// which 0x0490 gets twice (from the status updates and from the universal
// status responder). Device type 1, the rack the parent, the rack's model
// its part number.
struct SimulatedWendrXLogicalChannelTraits {
    using Store = SimulatedWendrXLogicalChannelStateStore;
    using Stage = ConnectedProducts::SimulatedBrushlessChannelStage;
    static constexpr ZORV_DeviceType DeviceType = MotionControl::Devices::Products::WendrXLogicalChannelConstants::DeviceType;
    static constexpr std::string_view Description =
        MotionControl::Devices::Products::WendrXLogicalChannelConstants::DeviceTypeDescription;
    static constexpr std::byte Channel = SimulatedWendrXLogicalChannelConstants::Channel;

    static std::span<const SimulatedResponderRow<SimulatedStageControllerParts<Store>>> Rows();
};

using SimulatedWendrXLogicalChannel = SimulatedStageController<SimulatedWendrXLogicalChannelTraits>;

}  // namespace Corvelin::MotionControl::Simulation::Devices
