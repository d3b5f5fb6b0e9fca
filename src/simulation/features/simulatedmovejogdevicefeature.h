#pragma once

#include "simulation/features/simulatedmovedevicefeature.h"
#include "simulation/isimulatedrecordstores.h"

namespace Corvelin::MotionControl::Simulation::Features {

// 0x046A: a jog by the stored step size, reversed when header byte 3 is 2;
// completion 0x0464 with the status. Stores as the base.
class SimulatedMoveJogDeviceFeature : public SimulatedMoveDeviceFeature {
public:
    SimulatedMoveJogDeviceFeature(ISimulatedMovementManager& engine, IMovementStatusStore& status,
                                  IJogParamsStore& jog);

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;

private:
    IJogParamsStore& jog_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
