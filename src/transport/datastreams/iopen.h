#pragma once

namespace Corvelin::MotionControl::Transport::DataStreams {

// Opens the connection. Serial and IPv4 streams open in their constructor
// already; this reopens after a loss. The simulation is always open and
// only raises 80. Any thread; blocks while the port or socket is opened (a
// TCP connect up to its timeout).
class IOpen {
public:
    virtual ~IOpen() = default;
    // Opens the connection unless it is open; success shows only through
    // IIsOpen and notification 80 (DataStreamOpened), failure only in the log.
    virtual void Open() = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
