#pragma once

#include <cstddef>

#include "protocol/igetremotechannel.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The channel answer of one channel group of a unit that serves several
// channels at one bus address; its features take it in place of the unit's
// own. Immutable; any thread; never blocks.
class SimulatedRemoteChannel final : public MotionControl::Devices::IGetRemoteChannel {
public:
    explicit SimulatedRemoteChannel(std::byte channel) : channel_(channel) {}

    bool GetRemoteChannel(std::byte& channel) override {
        channel = channel_;
        return true;
    }

private:
    const std::byte channel_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
