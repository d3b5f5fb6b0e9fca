#pragma once

#include <string>

namespace Corvelin::MotionControl::Transport::DataStreams {

// The stream kind's fixed name for log lines ("SERIALPORT", "IPv4", ...).
class IGetDataStreamTypeDisplayName {
public:
    virtual ~IGetDataStreamTypeDisplayName() = default;

    virtual std::string GetDataStreamTypeDisplayName() = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
