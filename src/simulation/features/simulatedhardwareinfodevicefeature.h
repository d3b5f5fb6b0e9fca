#pragma once

#include "simulation/features/simulatedqeldevicefeature.h"
#include "simulation/ihardwareinforeadonlystore.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Answers the hardware-information request with the store's record, from the
// address the request went to. The store is the controller's and outlives
// the feature.
class SimulatedHardwareInfoDeviceFeature : public SimulatedQelDeviceFeature {
public:
    explicit SimulatedHardwareInfoDeviceFeature(IHardwareInfoReadOnlyStore& store);

    // The record as the store holds it now.
    ZORV_HardwareInfo GetHardwareInfo();

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;

private:
    IHardwareInfoReadOnlyStore& store_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
