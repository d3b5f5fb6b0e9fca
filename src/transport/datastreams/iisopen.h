#pragma once

namespace Corvelin::MotionControl::Transport::DataStreams {

// Whether the connection is open now. Any thread, never blocks; the answer
// may be stale by the time it is read. The simulation is always open.
class IIsOpen {
public:
    virtual ~IIsOpen() = default;

    virtual bool IsOpen() = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
