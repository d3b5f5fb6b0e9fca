#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "protocol/messageheader.h"
#include "simulation/features/simulatedfeaturelink.h"
#include "simulation/isimulatedqeldevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Base of the ordinary simulated features: splits a packet into its header
// and payload for ProcessPayload, and builds the replies. A feature whose
// messages carry a channel word (channelPrefix) finds its record after it
// and sends it ahead of its reply data.
//
// Threads as ISimulatedQelDeviceFeature; replies may also be sent from an
// engine's timer thread. Until Initialize nothing is sent.
class SimulatedQelDeviceFeature : public ISimulatedQelDeviceFeature {
public:
    using Header = Protocol::Qel::HostControllerProtocol::MessageHeader;

    SimulatedQelDeviceFeature(bool channelPrefix, std::vector<MotionControl::Devices::QelProcessorKey> keys);

    void Initialize(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                    MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                    std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;
    std::vector<MotionControl::Devices::QelProcessorKey> GetCommandKeysForProcessMessage() override;
    // Packets shorter than a header are dropped.
    void ProcessMessage(const std::vector<std::byte>& packet) override;

protected:
    // A header-only packet comes with a null payload and size 0. The payload
    // is valid only for the duration of the call.
    virtual void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) = 0;

    // For features whose keys depend on a constructor argument; has effect
    // only before the group reads the keys.
    void SetCommandKeysToProcess(std::vector<MotionControl::Devices::QelProcessorKey> keys);
    // Past the channel word when the feature has one.
    const std::byte* GetPayloadPointer(const std::byte* payload) const;
    // Payload bytes left for the record behind the channel word (0 when the
    // payload is shorter than the word).
    std::size_t GetRecordSize(std::size_t payloadSize) const;
    bool HasChannelPrefix() const { return channelPrefix_; }
    bool GetChannel(std::byte& channel) const { return link_.GetChannel(channel); }

    // Callers pass as source the destination byte of the request they answer.
    void SendExtendedResponse(std::uint16_t messageId, const std::byte* data, std::uint16_t length,
                              std::byte source) const;
    void SendHeaderResponse(std::uint16_t messageId, std::byte param1, std::byte param2, std::byte source) const;

private:
    const bool channelPrefix_;
    std::vector<MotionControl::Devices::QelProcessorKey> keys_;
    SimulatedFeatureLink link_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
