#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native.h"

// The hardware information both channel kinds of the simulated universal
// motor controller report alike (one firmware); the other records they share
// with the rack's bays are SimulatedBrushlessChannelRecords'. Any thread;
// none fails.
namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWybXChannelRecords {

// The channel's hardware information: the main unit's model, type 16,
// firmware 1.0.1, one channel, the kind's notes, device-dependent bytes 0.
ZORV_HardwareInfo HardwareInfo(std::uint32_t serialNumber, std::string_view notes);

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedWybXChannelRecords
