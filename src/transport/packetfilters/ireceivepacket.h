#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Transport::PacketFilters {

// Takes each framed packet (device modules, simulated controllers).
class IReceivePacket {
public:
    virtual ~IReceivePacket() = default;

    // The pointer is valid only during the call.
    virtual void ReceivePacket(const std::byte* packet, unsigned length) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
