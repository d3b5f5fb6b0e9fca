#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "productidentity/yarrixlogicalchannelconstants.h"
#include "simulation/devices/simulatedpiezochannelcontroller.h"
#include "simulation/devices/simulatedyarrixlogicalchannelconstants.h"
#include "simulation/devices/simulatedyarrixlogicalchannelstatestore.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A bay of the simulated benchtop piezo rack, a device of its own at its
// bay address (channel byte 1): one high-voltage amplifier channel that
// answers the piezo messages from its store and ramps, zeroes and switches
// its loop through its own engine; status updates (started with 0x0011)
// push 0x0661. Device type 4, its rack the parent.
struct SimulatedYarriXLogicalChannelTraits {
    using Store = SimulatedYarriXLogicalChannelStateStore;
    static constexpr ZORV_DeviceType DeviceType =
        MotionControl::Devices::Products::YarriXLogicalChannelConstants::DeviceType;
    static constexpr std::string_view Description =
        MotionControl::Devices::Products::YarriXLogicalChannelConstants::DeviceTypeDescription;
    // Placed by the rack; no address of its own.
    static constexpr std::byte Address{0};
    static constexpr std::byte Channel = SimulatedYarriXLogicalChannelConstants::Channel;

    static std::span<const SimulatedResponderRow<SimulatedPiezoChannelParts<Store>>> Rows();
};

using SimulatedYarriXLogicalChannel = SimulatedPiezoChannelController<SimulatedYarriXLogicalChannelTraits>;

}  // namespace Corvelin::MotionControl::Simulation::Devices
