#pragma once

#include "simulation/features/simulatedmovedevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// 0x0457: a move to the upper end of travel, or the lower one when header
// byte 3 is 2; 0x0464 with the status only at a Stopped with its own id (a
// move that reaches the end of travel sends nothing). Stores as the base.
class SimulatedMoveVelocityDeviceFeature : public SimulatedMoveDeviceFeature {
public:
    SimulatedMoveVelocityDeviceFeature(ISimulatedMovementManager& engine, IMovementStatusStore& status);

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
