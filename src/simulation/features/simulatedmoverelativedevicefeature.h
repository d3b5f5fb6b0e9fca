#pragma once

#include "simulation/features/simulatedmovedevicefeature.h"
#include "simulation/isimulatedrecordstores.h"

namespace Corvelin::MotionControl::Simulation::Features {

// 0x0448: a move by the distance in the message (12 bytes) or, header-only,
// by the stored relative distance; completion 0x0464 with the status; a
// Stopped with its own id ends its subscription. A payload too short for its
// distance is ignored. Stores as the base.
class SimulatedMoveRelativeDeviceFeature : public SimulatedMoveDeviceFeature {
public:
    SimulatedMoveRelativeDeviceFeature(ISimulatedMovementManager& engine, IMovementStatusStore& status,
                                       IMoveRelativeParamsReadOnlyStore& params);

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;

private:
    IMoveRelativeParamsReadOnlyStore& params_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
