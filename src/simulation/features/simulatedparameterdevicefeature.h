#pragma once

#include "simulation/features/simulatedparameterrow.h"
#include "simulation/features/simulatedqeldevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The one engine of the simulated parameter responders: registered under the
// row's request id, then its set id; answers a request with the row's get
// message from the address the host wrote to, stores a set of at least the
// row's size, and ignores every other id. Sends nothing for a set and logs
// nothing. Stream thread only; the store behind the row is the controller's
// and outlives the feature.
class SimulatedParameterDeviceFeature : public SimulatedQelDeviceFeature {
public:
    explicit SimulatedParameterDeviceFeature(SimulatedParameterRow row);

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;

    // The controller's channel, for replies that name it in the header.
    std::optional<std::byte> Channel() const {
        std::byte channel{};
        return GetChannel(channel) ? std::optional<std::byte>(channel) : std::nullopt;
    }

private:
    SimulatedParameterRow row_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
