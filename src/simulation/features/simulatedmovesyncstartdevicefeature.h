#pragma once

#include <vector>

#include "simulation/features/isimulatedmovementmanager.h"
#include "simulation/features/simulatedqeldevicefeature.h"
#include "simulation/isimulatedrecordstores.h"

namespace Corvelin::MotionControl::Simulation::Features {

// 0x0A06 (no channel word), whatever id arrives under its key: stores the
// 6-byte start record, then requests a synchronised move of every engine in
// list order, without a subscriber; nothing is sent. A payload shorter than
// the record is ignored. Engines and store are the controller's and outlive
// the feature. Stream thread only.
class SimulatedMoveSyncStartDeviceFeature : public SimulatedQelDeviceFeature {
public:
    SimulatedMoveSyncStartDeviceFeature(std::vector<ISimulatedMovementManager*> engines,
                                        IMoveSyncStartParamsStore& store);

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;

private:
    std::vector<ISimulatedMovementManager*> engines_;
    IMoveSyncStartParamsStore& store_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
