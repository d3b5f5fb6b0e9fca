#pragma once

#include <span>
#include <string>

#include "productidentity/gantrbconstants.h"
#include "simulation/connectedproducts/simulatedgantrbstage.h"
#include "simulation/devices/simulatedgantrbconstants.h"
#include "simulation/devices/simulatedgantrbstatestore.h"
#include "simulation/devices/simulatedstagecontroller.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A simulated compact stepper controller (one channel at 0x50) with its
// stepper stage (SimulatedStageController): stepper status pushed and
// answered with the encoder count, bow index, encoder counter, power
// parameters, panel lock and a writable limit-switch record. It has no
// end-of-move-messages responder. A description whose "ActuatorType" names
// none of its stages gets the 6 mm DUNVELK stage ("DUNVA").
struct SimulatedGantrBTraits {
    using Store = SimulatedGantrBStateStore;
    using Stage = ConnectedProducts::SimulatedGantrBStage;
    static constexpr ZORV_DeviceType DeviceType = MotionControl::Devices::Products::GantrBConstants::DeviceType;
    static constexpr std::string_view Description =
        MotionControl::Devices::Products::GantrBConstants::DeviceTypeDescription;
    static constexpr std::byte Address = SimulatedGantrBConstants::Address;
    static constexpr std::byte Channel = SimulatedGantrBConstants::Channel;

    static std::span<const SimulatedResponderRow<SimulatedStageControllerParts<Store>>> Rows();
    // Never refuses.
    static const Stage* ChooseStage(const DescribedSimulation& described, const SimulatedControllerContext& context,
                                    std::string& refusal);
};

using SimulatedGantrB = SimulatedStageController<SimulatedGantrBTraits>;

}  // namespace Corvelin::MotionControl::Simulation::Devices
