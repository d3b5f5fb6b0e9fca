#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Transport::PacketFilters {

// Takes each framed packet (device modules, simulated controllers).
class IReceivePacket {
public:
    virtual ~IReceivePacket() = default;

    // One whole packet (header and data). The pointer is valid only during
    // the call. Called on the feeding thread with the filter's receiver lock
    // held (see IPacketDistributer); it may write to the stream and
    // (un)register receivers, but should not wait on another thread that
    // could be registering with the same filter.
    virtual void ReceivePacket(const std::byte* packet, unsigned length) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
