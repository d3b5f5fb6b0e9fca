#pragma once

#include "simulation/features/iendofmovemessages.h"
#include "simulation/features/simulatedqeldevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Switches the group's move engine's completion messages off (suspend) and
// on (resume); the request's channel is not examined and nothing is sent.
// The engine is the controller's and outlives the feature.
class SimulatedEndOfMoveMessagesDeviceFeature : public SimulatedQelDeviceFeature {
public:
    explicit SimulatedEndOfMoveMessagesDeviceFeature(IEndOfMoveMessages& engine);

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;

private:
    IEndOfMoveMessages& engine_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
