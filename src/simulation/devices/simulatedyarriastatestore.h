#pragma once

#include <cstdint>

#include "simulation/devices/simulatedyarrixlogicalchannelstatestore.h"
#include "simulation/isimulatedrecordstores.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of the simulated single-channel benchtop piezo controller: a
// rack channel's, from the same initial conditions, plus the unit's digital
// outputs (starting at 0) on the same mutex. Contract as the channel store.
class SimulatedYarriAStateStore final : public SimulatedYarriXLogicalChannelStateStore, public DigitalOutputsStoreSlot {
public:
    explicit SimulatedYarriAStateStore(std::uint32_t serialNumber)
        : SimulatedYarriXLogicalChannelStateStore(serialNumber), DigitalOutputsStoreSlot(storeMutex, 0) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
