#pragma once

#include "simulation/features/piezo/irequestsetpositioncontrolmode.h"
#include "simulation/features/piezo/isimulatedpiezostores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// 0x0640 (header only, the mode in byte 3) goes to the channel's engine and
// is answered at once, unasked, as a 0x0641 request is: 0x0642 with the
// channel in byte 2 and the stored mode in byte 3. The engine writes an
// accepted mode before it returns, so that answer shows whether it took it.
// No channel, no answer. Contract as SimulatedParameterDeviceFeature; store
// and engine are the controller's and outlive the feature.
class SimulatedPositionControlModeDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    SimulatedPositionControlModeDeviceFeature(ISimulatedPositionControlModeReadOnlyStore& store,
                                              IRequestSetPositionControlMode& engine);

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
