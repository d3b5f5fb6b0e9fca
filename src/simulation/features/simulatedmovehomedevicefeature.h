#pragma once

#include "simulation/features/simulatedmovedevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// 0x0443: homing; completion header-only 0x0444 with the channel in byte 2;
// a Stopped with its own id ends its subscription. The engine is the
// controller's (see the base).
class SimulatedMoveHomeDeviceFeature : public SimulatedMoveDeviceFeature {
public:
    explicit SimulatedMoveHomeDeviceFeature(ISimulatedMovementManager& engine);

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
