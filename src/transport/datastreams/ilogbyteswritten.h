#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Transport::DataStreams {

// The transmit side of the communication log; stream kinds call it from
// WriteBytes on the writing thread.
class ILogBytesWritten {
public:
    virtual ~ILogBytesWritten() = default;
    // Writes the transmit line of the communication log; nothing for a count
    // of 0. The bytes are only read during the call.
    virtual void LogBytesWritten(const std::byte* bytes, unsigned count) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
