#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Transport::DataStreams {

// Takes the raw bytes a stream's reader receives (the packet filter).
class IByteReceiver {
public:
    virtual ~IByteReceiver() = default;

    virtual void ReceiveBytes(const std::byte* bytes, unsigned count) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
