#pragma once

#include <cstdint>

#include "simulation/features/isimulatedindexedstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Current-loop parameters, 16 data bytes after the channel word: the six
// 16-bit fields, a scenario word and the scaling factor as unsigned fixed
// point with 12 fraction bits. The controller mode is the host-side mode,
// carried as its number: 1 takes the scenario from header byte 3 (requests)
// or the scenario word (sets); 2 adds the settled messages 0x04EA/0x04E9 on
// scenario 2; any other value addresses scenario 0. Scenarios the store does
// not hold are neither answered nor stored (the settled messages excepted:
// a mode-2 store holds the settled record).
// Contract as SimulatedParameterDeviceFeature; the store is the controller's
// and outlives the feature.
class SimulatedCurrentLoopParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    SimulatedCurrentLoopParamsDeviceFeature(std::uint16_t controllerMode, ISimulatedCurrentLoopParamsStore& store);

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;

private:
    const std::uint16_t mode_;
    ISimulatedCurrentLoopParamsStore& store_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
