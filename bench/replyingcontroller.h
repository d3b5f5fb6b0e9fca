#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "transport/datastreams/simulateddatastream.h"
#include "transport/packetfilters/ireceivepacket.h"

namespace Corvelin::MotionControl::Bench {

// An in-process controller of the simulated stream that answers each
// request id from a fixed table, on the writing thread, before the write
// returns; ids not in the table get nothing. The table and the stream must
// outlive it.
class ReplyingController : public Transport::PacketFilters::IReceivePacket {
public:
    ReplyingController(Transport::DataStreams::SimulatedDataStream& stream,
                       const std::map<std::uint16_t, std::vector<std::byte>>& replies)
        : stream_(stream), replies_(replies) {}

    void ReceivePacket(const std::byte* packet, unsigned length) override {
        if (length < 2) {
            return;
        }
        const auto id = static_cast<std::uint16_t>(std::to_integer<unsigned>(packet[0]) |
                                                   (std::to_integer<unsigned>(packet[1]) << 8));
        if (const auto reply = replies_.find(id); reply != replies_.end()) {
            stream_.WriteSimulatorResponseBytes(reply->second.data(), static_cast<unsigned>(reply->second.size()));
        }
    }

private:
    Transport::DataStreams::SimulatedDataStream& stream_;
    const std::map<std::uint16_t, std::vector<std::byte>>& replies_;
};

}  // namespace Corvelin::MotionControl::Bench
