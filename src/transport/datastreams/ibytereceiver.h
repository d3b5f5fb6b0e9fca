#pragma once

#include <chrono>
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

    // Silence on a connection is told by its reader, not by the time between
    // calls of ReceiveBytes, which a process stopped or starved for seconds
    // stretches while the peer's bytes wait on the connection. `watched`:
    // from now on the reader calls NothingWaiting whenever it finds the
    // connection empty (a new connection); false: nobody reads one any more
    // (disconnected), and the time between calls tells again. Any thread,
    // never blocks. The default ignores it.
    virtual void SetWatchedByReader(bool /*watched*/) {}

    // The connection had no byte waiting at `when` or later (read before the
    // connection was looked at): nothing came between the bytes of the last
    // ReceiveBytes and then. Called by the reader, never at once with
    // ReceiveBytes, and never while bytes read are still to be handed over.
    // Never blocks. The default ignores it.
    virtual void NothingWaiting(std::chrono::steady_clock::time_point /*when*/) {}
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
