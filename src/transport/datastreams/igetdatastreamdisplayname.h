#pragma once

#include <string>

namespace Corvelin::MotionControl::Transport::DataStreams {

// The connection's own name for log lines (the port, the address; "?" for
// the simulation). Any thread, including the packet filter's watchdog;
// never blocks beyond a short lock of its own.
class IGetDataStreamDisplayName {
public:
    virtual ~IGetDataStreamDisplayName() = default;

    virtual std::string GetDataStreamDisplayName() = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
