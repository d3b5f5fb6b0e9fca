#pragma once

#include <string>

namespace Corvelin::MotionControl::Transport::DataStreams {

// The connection's own name for log lines (the port, the address; "?" for
// the simulation).
class IGetDataStreamDisplayName {
public:
    virtual ~IGetDataStreamDisplayName() = default;

    virtual std::string GetDataStreamDisplayName() = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
