#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Transport::DataStreams {

class INotifyBytesWritten {
public:
    virtual ~INotifyBytesWritten() = default;

    // Hands a copy of the written bytes to every bytes-written handler.
    virtual void NotifyBytesWritten(const std::byte* bytes, unsigned count) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
