#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Transport::DataStreams {

// Takes the raw bytes a stream's reader receives (the packet filter). The
// bytes are only read during the call.
class IByteReceiver {
public:
    virtual ~IByteReceiver() = default;

    // The bytes in arrival order, split in any way. One thread at a time (the
    // stream's reader, or a simulation answering); may block for as long as
    // the receivers of the packets it completes take. A null pointer or a
    // count of 0 is ignored.
    virtual void ReceiveBytes(const std::byte* bytes, unsigned count) = 0;

    // The bytes that follow belong to a new connection: whatever part of a
    // packet was received so far is dropped before they are taken. Any
    // thread, never blocks; the drop itself happens on the thread that next
    // calls ReceiveBytes, so it is safe while a reader is still running.
    virtual void DropPartialPacket() = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
