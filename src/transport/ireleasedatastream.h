#pragma once

#include <memory>

#include "transport/datastreams/idatastream.h"

namespace Corvelin::MotionControl::Transport {

// Any thread. Takes the transport manager's lock, so it waits while another
// request opens a stream.
class IReleaseDataStream {
public:
    virtual ~IReleaseDataStream() = default;
    // Gives back one use of a stream obtained from RequestDataStream. With the
    // last use the manager drops its reference; the stream closes when the
    // caller's own reference goes too (outside the lock). A stream the
    // manager does not hold is only logged as an error.
    virtual void ReleaseDataStream(const std::shared_ptr<DataStreams::IDataStream>& stream) = 0;
};

}  // namespace Corvelin::MotionControl::Transport
