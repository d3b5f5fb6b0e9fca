#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "productidentity/wybxstepperlogicalchannelconstants.h"
#include "simulation/connectedproducts/simulatedwybxstepperstage.h"
#include "simulation/devices/simulatedstagecontroller.h"
#include "simulation/devices/simulatedwybxbrushlesslogicalchannelconstants.h"
#include "simulation/devices/simulatedwybxstepperlogicalchannelstatestore.h"
#include "simulation/features/simulatedwybornstatusstore.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A stepper channel of the simulated universal motor controller, a device
// of its own at its bay address (channel byte 1) carrying one actuator
// (SimulatedStageController, placed by the main unit), answering as the
// brushless channel does but for the stepper's records: bow index, digital
// outputs, the encoder counter, the stepper loop and the phase powers in
// place of the motor output, position loop and track-and-settle. Status
// updates (started with 0x0013) push the 16-byte channel status as 0x0494.
// Device type 22, its main unit the parent.
struct SimulatedWybXStepperLogicalChannelTraits {
    using Store = SimulatedWybXStepperLogicalChannelStateStore;
    using Stage = ConnectedProducts::SimulatedWybXStepperStage;
    using StatusAdapter = Features::SimulatedWybornStatusStore;
    static constexpr ZORV_DeviceType DeviceType =
        MotionControl::Devices::Products::WybXStepperLogicalChannelConstants::DeviceType;
    static constexpr std::string_view Description =
        MotionControl::Devices::Products::WybXStepperLogicalChannelConstants::DeviceTypeDescription;
    static constexpr std::byte Channel = SimulatedWybXBrushlessLogicalChannelConstants::Channel;

    static std::span<const SimulatedResponderRow<SimulatedStageControllerParts<Store>>> Rows();
};

using SimulatedWybXStepperLogicalChannel = SimulatedStageController<SimulatedWybXStepperLogicalChannelTraits>;

}  // namespace Corvelin::MotionControl::Simulation::Devices
