#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "protocol/messageheader.h"
#include "simulation/features/simulatedfeaturelink.h"
#include "simulation/isimulatedqeldevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Base of the simulated features that speak the sub-message protocol: one
// record under (set id, sub-message id) and (request id, sub-message id),
// answered with the get id. ProcessMessage handles a packet for the channel
// (CheckChannel) in the one order all of them share: a six-byte request is
// answered with ReadRecord; a set message hands the bytes from offset 10 on
// to WriteRecord. Nothing answers a set. A record without channel word
// (withChannelWord false) is taken for every channel, follows the sub-message
// id directly in a set (offset 8) and is answered without the word.
//
// Threads as ISimulatedQelDeviceFeature. A controller's channels share their
// unit's features and every channel's packets reach every channel's
// features, each on the thread that wrote it, so ProcessMessage runs on
// several threads at once: the hooks are handed the header of the packet
// they handle, and a feature keeps nothing of a packet beyond its call.
// Until Initialize nothing is sent.
class SimulatedQelSubmessageDeviceFeature : public ISimulatedQelDeviceFeature {
public:
    SimulatedQelSubmessageDeviceFeature(std::uint16_t setId, std::uint16_t requestId, std::uint16_t getId,
                                        std::uint16_t subMessageId, bool withChannelWord = true);

    void Initialize(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                    MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                    std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;
    // (set id, sub-message id), then (request id, sub-message id).
    std::vector<MotionControl::Devices::QelProcessorKey> GetCommandKeysForProcessMessage() override;
    void ProcessMessage(const std::vector<std::byte>& packet) override;

    // Exactly six bytes with the request id.
    bool IsRequestMessage(const std::vector<std::byte>& packet) const;
    // Longer than seven bytes with the set id.
    bool IsSetMessage(const std::vector<std::byte>& packet) const;
    // Byte 3 of a six-byte packet, byte 8 (the channel word's low byte) of a
    // longer one, else 0.
    static std::byte GetMessageChannel(const std::vector<std::byte>& packet);
    // Byte 4 without the data flag; 0 for a packet shorter than a header.
    static std::byte GetMessageDestinationAddress(const std::vector<std::byte>& packet);
    // True when every bit of the own channel (0 when there is none) is set
    // in the packet's channel: own channel 0 takes every packet.
    bool CheckChannel(const std::vector<std::byte>& packet) const;

protected:
    using Header = Protocol::Qel::HostControllerProtocol::MessageHeader;

    // The record the request is answered with, read from the controller's
    // store; nothing leaves the request unanswered.
    virtual std::optional<std::vector<std::byte>> ReadRecord(const Header& request) = 0;
    // The bytes of a set message after header, sub-message id and channel
    // word (possibly fewer than a record: the feature checks), with the
    // set's header. Features that take no set leave it alone.
    virtual void WriteRecord(const Header& set, const std::byte* record, std::size_t size);

    bool GetChannel(std::byte& channel) const { return link_.GetChannel(channel); }
    void SendGetMessage(const std::byte* data, std::uint16_t length, std::byte source, bool withChannel) const;

private:
    const std::uint16_t setId_;
    const std::uint16_t requestId_;
    const std::uint16_t getId_;
    const std::uint16_t subMessageId_;
    const bool withChannelWord_;
    SimulatedFeatureLink link_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
