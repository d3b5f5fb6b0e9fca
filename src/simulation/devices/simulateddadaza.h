#pragma once

#include <span>
#include <string>

#include "productidentity/dadazaconstants.h"
#include "simulation/connectedproducts/simulateddadazastage.h"
#include "simulation/devices/simulateddadazaconstants.h"
#include "simulation/devices/simulateddadazastatestore.h"
#include "simulation/devices/simulatedstagecontroller.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A simulated compact DC servo controller (one channel at 0x50) with its
// stage (SimulatedStageController). There is no end-of-move-messages
// responder, so 0x046B and 0x046C go unanswered; 0x0490 reaches both the
// automatic status-update and the universal-status responder, and each
// answers. A description whose "ActuatorType" the stage table does not know
// still builds the controller, on the unidentified stage, with a Warning
// naming it.
struct SimulatedDadazATraits {
    using Store = SimulatedDadazAStateStore;
    using Stage = ConnectedProducts::SimulatedDadazAStage;
    static constexpr ZORV_DeviceType DeviceType = MotionControl::Devices::Products::DadazAConstants::DeviceType;
    static constexpr std::string_view Description =
        MotionControl::Devices::Products::DadazAConstants::DeviceTypeDescription;
    static constexpr std::byte Address = SimulatedDadazAConstants::Address;
    static constexpr std::byte Channel = SimulatedDadazAConstants::Channel;

    static std::span<const SimulatedResponderRow<SimulatedStageControllerParts<Store>>> Rows();
    static const Stage* ChooseStage(const DescribedSimulation& described, const SimulatedControllerContext& context,
                                    std::string& refusal);
};

using SimulatedDadazA = SimulatedStageController<SimulatedDadazATraits>;

}  // namespace Corvelin::MotionControl::Simulation::Devices
