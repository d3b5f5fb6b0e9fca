#pragma once

#include "simulation/features/simulatedqeldevicefeature.h"
#include "simulation/isimulatedrecordstores.h"

namespace Corvelin::MotionControl::Simulation::Features {

// 0x0A03 (no channel word): stores the 20 bytes; nothing is sent; a shorter
// payload is ignored. The store is the controller's. Stream thread only.
class SimulatedMoveSyncParamsDeviceFeature : public SimulatedQelDeviceFeature {
public:
    explicit SimulatedMoveSyncParamsDeviceFeature(IMoveSyncParamsStore& store);

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;

private:
    IMoveSyncParamsStore& store_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
