#pragma once

#include <string>

namespace Corvelin::MotionControl::Transport::DataStreams {

// The stream kind's fixed name for log lines ("SERIALPORT", "IPv4", ...).
// Any thread, including the packet filter's watchdog; never blocks.
class IGetDataStreamTypeDisplayName {
public:
    virtual ~IGetDataStreamTypeDisplayName() = default;

    virtual std::string GetDataStreamTypeDisplayName() = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
