#pragma once

#include <cstddef>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// Sends bytes on the connection (command objects, features that write
// straight to the stream, simulations). Any thread; writes of one stream do
// not interleave.
class IWriteBytes {
public:
    virtual ~IWriteBytes() = default;
    // Sends the bytes, which are only read during the call. Blocks until they
    // are out: a serial port at most its write limit, a TCP socket for as
    // long as the kernel's send takes; the simulation answers on the calling
    // thread before it returns. 0 on success (also for a count of 0),
    // 16 (TransportClosed) when the stream is not open, 12 for null bytes
    // with a count, 15 (TransportError) when the write fails, after which the
    // stream takes its error path (closes, raises 79 and may reconnect). The
    // simulation always gives 0, also for packets nobody answers.
    virtual ResultCode WriteBytes(const std::byte* bytes, unsigned count) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
