#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Transport::DataStreams {

// Stream kinds call it from WriteBytes, on the writing thread.
class INotifyBytesWritten {
public:
    virtual ~INotifyBytesWritten() = default;
    // Hands a copy of the written bytes to every bytes-written handler,
    // synchronously; nothing for null bytes or a count of 0. Out of memory,
    // the remaining handlers miss these bytes.
    virtual void NotifyBytesWritten(const std::byte* bytes, unsigned count) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
