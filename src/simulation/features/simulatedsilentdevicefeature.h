#pragma once

#include <cstdint>

#include "simulation/features/simulatedqeldevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A message the simulated controller takes without answering and without any
// effect on its state (identify, disconnect, persist parameters): the
// controller stays connected and its stores stay as they are.
class SimulatedSilentDeviceFeature : public SimulatedQelDeviceFeature {
public:
    explicit SimulatedSilentDeviceFeature(std::uint16_t messageId) : SimulatedQelDeviceFeature(true, {{messageId, 0}}) {}

protected:
    void ProcessPayload(const Header& /*header*/, const std::byte* /*payload*/, std::size_t /*payloadSize*/) override {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
