#pragma once

#include <cstddef>
#include <vector>

namespace Corvelin::MotionControl::Transport::DataStreams {

// Told of every packet written to a stream (device modules, to report sent
// packets).
class IBytesWrittenHandler {
public:
    virtual ~IBytesWrittenHandler() = default;

    // Receives its own copy of the written bytes.
    virtual void BytesWritten(std::vector<std::byte> bytes) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
