#pragma once

#include <span>
#include <string>

#include "productidentity/feltraconstants.h"
#include "simulation/connectedproducts/simulatedfeltrastage.h"
#include "simulation/devices/simulatedfeltraconstants.h"
#include "simulation/devices/simulatedfeltrastatestore.h"
#include "simulation/devices/simulatedstagecontroller.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A simulated compact brushless controller (one channel at 0x50) with its
// stage (SimulatedStageController). As the simulated DC servo it has no
// end-of-move-messages responder and answers 0x0490 twice; it has no DC PID
// loop and no limit-switch setter (0x0423 goes unanswered) but answers the
// brushless loops, motor output, stage axis and track-and-settle. A
// description whose "ActuatorType" is not one of its stages is refused
// (24, with a Warning naming it): nothing is built.
struct SimulatedFeltrATraits {
    using Store = SimulatedFeltrAStateStore;
    using Stage = ConnectedProducts::SimulatedFeltrAStage;
    static constexpr ZORV_DeviceType DeviceType = MotionControl::Devices::Products::FeltrAConstants::DeviceType;
    static constexpr std::string_view Description =
        MotionControl::Devices::Products::FeltrAConstants::DeviceTypeDescription;
    static constexpr std::byte Address = SimulatedFeltrAConstants::Address;
    static constexpr std::byte Channel = SimulatedFeltrAConstants::Channel;

    static std::span<const SimulatedResponderRow<SimulatedStageControllerParts<Store>>> Rows();
    static const Stage* ChooseStage(const DescribedSimulation& described, const SimulatedControllerContext& context,
                                    std::string& refusal);
};

using SimulatedFeltrA = SimulatedStageController<SimulatedFeltrATraits>;

}  // namespace Corvelin::MotionControl::Simulation::Devices
