#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "simulation/simulatedrackvariant.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// Where a rack's channel sits and whose it is, as the rack's creator hands
// it to the channel's creator: the variant the whole rack shares (kept by
// the channel for its life), the channel's bus address (0x20 + its bay
// number) and the main unit's serial number in decimal, the channel's
// parent in the device list. Copied; any thread.
struct SimulatedRackChannelPlacement {
    std::shared_ptr<const SimulatedRackVariant> variant;
    std::byte address{0};
    std::string parentDeviceString;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
