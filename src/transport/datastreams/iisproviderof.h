#pragma once

#include <map>
#include <string>

namespace Corvelin::MotionControl::Transport::DataStreams {

// Lets the transport manager find the stream already open for a transport
// string. Called under the manager's lock; never blocks.
class IIsProviderOf {
public:
    virtual ~IIsProviderOf() = default;

    // True when this stream serves the transport that the component map of a
    // transport string names.
    virtual bool IsProviderOf(const std::map<std::string, std::string>& components) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
