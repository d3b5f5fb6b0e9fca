#pragma once

#include "simulation/features/simulatedmovedevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// 0x0465: a stop (the stop mode is not read); the next idle tick is answered
// by 0x0466 with the status, whatever its id. Stores as the base.
class SimulatedMoveStopDeviceFeature : public SimulatedMoveDeviceFeature {
public:
    SimulatedMoveStopDeviceFeature(ISimulatedMovementManager& engine, IMovementStatusStore& status);

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
