#pragma once

#include "simulation/features/simulatedmovedevicefeature.h"
#include "simulation/isimulatedrecordstores.h"

namespace Corvelin::MotionControl::Simulation::Features {

// 0x0453: a move to the position in the message (12 bytes) or, header-only,
// to the stored absolute position; completion 0x0464 with the status. A
// payload too short for its position is ignored. Stores as the base.
class SimulatedMoveAbsoluteDeviceFeature : public SimulatedMoveDeviceFeature {
public:
    SimulatedMoveAbsoluteDeviceFeature(ISimulatedMovementManager& engine, IMovementStatusStore& status,
                                       IMoveAbsoluteParamsReadOnlyStore& params);

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;

private:
    IMoveAbsoluteParamsReadOnlyStore& params_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
