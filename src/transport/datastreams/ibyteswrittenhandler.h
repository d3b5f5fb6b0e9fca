#pragma once

#include <cstddef>
#include <vector>

namespace Corvelin::MotionControl::Transport::DataStreams {

// Told of the bytes written to a stream (device modules, to report sent
// packets). Serial-port and simulated streams tell it; IPv4 streams do not.
class IBytesWrittenHandler {
public:
    virtual ~IBytesWrittenHandler() = default;
    // Receives its own copy of the written bytes (on a failed serial write,
    // the part that went out). Called on the writing thread, under the
    // stream's handler lock; must not block long, as every writer of the
    // stream waits meanwhile. It may (un)register handlers from inside the
    // call.
    virtual void BytesWritten(std::vector<std::byte> bytes) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
