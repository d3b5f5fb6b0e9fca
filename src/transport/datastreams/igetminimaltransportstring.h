#pragma once

#include <string>

namespace Corvelin::MotionControl::Transport::DataStreams {

// Any thread; never blocks.
class IGetMinimalTransportString {
public:
    virtual ~IGetMinimalTransportString() = default;

    // The shortest transport string that identifies this stream.
    virtual std::string GetMinimalTransportString(const std::string& transportString) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
