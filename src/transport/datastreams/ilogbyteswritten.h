#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Transport::DataStreams {

class ILogBytesWritten {
public:
    virtual ~ILogBytesWritten() = default;

    // Writes the transmit line of the communication log.
    virtual void LogBytesWritten(const std::byte* bytes, unsigned count) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
