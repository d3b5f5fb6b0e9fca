#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "productidentity/wybxbrushlesslogicalchannelconstants.h"
#include "simulation/connectedproducts/simulatedbrushlesschannelstage.h"
#include "simulation/devices/simulatedstagecontroller.h"
#include "simulation/devices/simulatedwybxbrushlesslogicalchannelconstants.h"
#include "simulation/devices/simulatedwybxbrushlesslogicalchannelstatestore.h"
#include "simulation/features/simulatedwybornstatusstore.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A brushless channel of the simulated universal motor controller, a
// device of its own at its bay address (channel byte 1) carrying one stage
// (SimulatedStageController, placed by the main unit): the brushless loops
// (current-loop sets by the scenario in the request), knob, joystick,
// triggers, profile and stage axis, end-of-move messages, and the 16-byte
// channel status, which status updates (started with 0x0013) push as
// 0x0494. Device type 21, its main unit the parent.
struct SimulatedWybXBrushlessLogicalChannelTraits {
    using Store = SimulatedWybXBrushlessLogicalChannelStateStore;
    using Stage = ConnectedProducts::SimulatedBrushlessChannelStage;
    using StatusAdapter = Features::SimulatedWybornStatusStore;
    static constexpr ZORV_DeviceType DeviceType =
        MotionControl::Devices::Products::WybXBrushlessLogicalChannelConstants::DeviceType;
    static constexpr std::string_view Description =
        MotionControl::Devices::Products::WybXBrushlessLogicalChannelConstants::DeviceTypeDescription;
    static constexpr std::byte Channel = SimulatedWybXBrushlessLogicalChannelConstants::Channel;

    static std::span<const SimulatedResponderRow<SimulatedStageControllerParts<Store>>> Rows();
};

using SimulatedWybXBrushlessLogicalChannel = SimulatedStageController<SimulatedWybXBrushlessLogicalChannelTraits>;

}  // namespace Corvelin::MotionControl::Simulation::Devices
