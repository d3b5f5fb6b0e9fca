#pragma once

#include <span>
#include <string>

#include "productidentity/ambrelconstants.h"
#include "simulation/devices/simulatedambrelconstants.h"
#include "simulation/devices/simulatedambrelpartnumber.h"
#include "simulation/devices/simulatedambrelstatestore.h"
#include "simulation/devices/simulatedstagecontroller.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A simulated linear stage with its integrated stepper controller (one
// channel at 0x50), on the single-stage controller (SimulatedStageController)
// whose "stage" is the part number's row: the controller carries no separate
// stage. Its status is the stepper record (0x0480/0x0481); it answers the
// buttons and the knob, reads its limit switches but has no setter for them
// (0x0423 goes unanswered), and has no bow index, digital outputs, encoder
// counter, panel, trigger, power or persist responder. The factory's six
// rows build it with their part number; any other part number is refused.
struct SimulatedAmbrelTraits {
    using Store = SimulatedAmbrelStateStore;
    using Stage = SimulatedAmbrelPartNumber;
    static constexpr ZORV_DeviceType DeviceType = MotionControl::Devices::Products::AmbrelConstants::DeviceType;
    static constexpr std::string_view Description =
        MotionControl::Devices::Products::AmbrelConstants::DeviceTypeDescription;
    static constexpr std::byte Address = SimulatedAmbrelConstants::Address;
    static constexpr std::byte Channel = SimulatedAmbrelConstants::Channel;

    static std::span<const SimulatedResponderRow<SimulatedStageControllerParts<Store>>> Rows();
    static const Stage* ChooseStage(const DescribedSimulation& described, const SimulatedControllerContext& context,
                                    std::string& refusal);
};

using SimulatedAmbrel = SimulatedStageController<SimulatedAmbrelTraits>;

}  // namespace Corvelin::MotionControl::Simulation::Devices
