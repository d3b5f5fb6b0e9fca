#pragma once

#include <string>

namespace Corvelin::MotionControl::Transport::DataStreams {

// The connection's own name for log lines (the port, the address; "?" for
// the simulation). Any thread, including the packet filter's watchdog;
// never blocks, so it may be called under the stream's own locks.
class IGetDataStreamDisplayName {
public:
    virtual ~IGetDataStreamDisplayName() = default;

    virtual std::string GetDataStreamDisplayName() = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
