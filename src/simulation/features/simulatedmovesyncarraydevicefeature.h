#pragma once

#include "simulation/features/simulatedqeldevicefeature.h"
#include "simulation/imovesyncarraystore.h"

namespace Corvelin::MotionControl::Simulation::Features {

// 0x0A00 (no channel word): hands the trajectory to the store, which copies
// it; nothing is sent. A payload shorter than its 8 head bytes plus
// pointCount x (axes + 1) x 4 point bytes is ignored. The store is the
// controller's and outlives the feature. Stream thread only.
class SimulatedMoveSyncArrayDeviceFeature : public SimulatedQelDeviceFeature {
public:
    explicit SimulatedMoveSyncArrayDeviceFeature(IMoveSyncArrayStore& store);

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;

private:
    IMoveSyncArrayStore& store_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
