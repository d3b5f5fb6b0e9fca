#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "productidentity/yarriaconstants.h"
#include "simulation/devices/simulatedpiezochannelcontroller.h"
#include "simulation/devices/simulatedyarriastatestore.h"
#include "simulation/devices/simulatedyarrixlogicalchannelconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The simulated single-channel benchtop piezo controller, made from its
// serial number alone: a rack's piezo channel standing alone at 0x50
// (channel byte 1), starting from the same values and answering the same
// piezo messages, plus the unit's digital outputs (the rack messages
// 0x0228/0x0229). It reports the channel's model and has neither
// disconnect nor identify. Device type 2, no parent.
struct SimulatedYarriATraits {
    using Store = SimulatedYarriAStateStore;
    static constexpr ZORV_DeviceType DeviceType = MotionControl::Devices::Products::YarriAConstants::DeviceType;
    static constexpr std::string_view Description =
        MotionControl::Devices::Products::YarriAConstants::DeviceTypeDescription;
    static constexpr std::byte Address{0x50};
    static constexpr std::byte Channel = SimulatedYarriXLogicalChannelConstants::Channel;

    static std::span<const SimulatedResponderRow<SimulatedPiezoChannelParts<Store>>> Rows();
};

using SimulatedYarriA = SimulatedPiezoChannelController<SimulatedYarriATraits>;

}  // namespace Corvelin::MotionControl::Simulation::Devices
