#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "transport/datastreams/simulateddatastream.h"

namespace Corvelin::MotionControl::Simulation::Features {

// What a simulated feature answers through: the controller's address and
// channel providers and the stream it is connected to. Shared by both
// feature bases. A re-connection may replace them while an engine's timer
// sends, so every read takes a snapshot under the lock and sends outside it.
//
// The providers are not owned (the controller's; they outlive its features);
// the stream is shared until replaced. All operations may run on any thread,
// never block beyond the lock and the stream's delivery, and fail silently:
// a reply that cannot be built is not sent, as a silent controller would
// leave the host's request to time out.
class SimulatedFeatureLink {
public:
    void Initialize(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                    MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                    std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream);

    // False without a channel provider or when it has no channel.
    bool GetChannel(std::byte& channel) const;

    void SendExtended(std::uint16_t messageId, const std::byte* data, std::uint16_t length, bool withChannel,
                      std::byte source) const;
    void SendHeader(std::uint16_t messageId, std::byte param1, std::byte param2, std::byte source) const;
    void SendSubmessage(std::uint16_t messageId, std::uint16_t subMessageId, const std::byte* data,
                        std::uint16_t length, std::byte source, bool withChannel) const;

private:
    struct Snapshot {
        MotionControl::Devices::IGetRemoteAddress* remoteAddress = nullptr;
        MotionControl::Devices::IGetRemoteChannel* remoteChannel = nullptr;
        std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream;
    };
    Snapshot Take() const;

    mutable std::mutex mutex_;
    Snapshot current_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
