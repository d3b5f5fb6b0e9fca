#pragma once

namespace Corvelin::MotionControl::Transport::DataStreams {

class IIsOpen {
public:
    virtual ~IIsOpen() = default;

    virtual bool IsOpen() = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
