#pragma once

#include <memory>

#include "transport/datastreams/idatastream.h"

namespace Corvelin::MotionControl::Transport {

class IReleaseDataStream {
public:
    virtual ~IReleaseDataStream() = default;

    // Gives back one use of a stream obtained from RequestDataStream.
    virtual void ReleaseDataStream(const std::shared_ptr<DataStreams::IDataStream>& stream) = 0;
};

}  // namespace Corvelin::MotionControl::Transport
