#pragma once

namespace Corvelin::MotionControl::Transport::DataStreams {

class IOpen {
public:
    virtual ~IOpen() = default;

    // Opens the connection; success shows only through IIsOpen.
    virtual void Open() = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
