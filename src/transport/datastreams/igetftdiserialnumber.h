#pragma once

#include <string>

namespace Corvelin::MotionControl::Transport::DataStreams {

// An optional view of a data stream whose USB serial bridge holds a serial
// number of its own. No stream of this library offers it yet; discovery
// uses it when one does. Any thread; does not block.
class IGetFtdiSerialNumber {
public:
    virtual ~IGetFtdiSerialNumber() = default;

    // The bridge's serial number as text (decimal digits when it is usable).
    virtual std::string GetFtdiSerialNumber() = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
