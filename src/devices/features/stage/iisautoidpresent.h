#pragma once

namespace Corvelin::MotionControl::Devices::Features {

// Whether the stage attached to a channel identifies itself (so only it and
// its catalogue variants may be chosen). Any thread; answers from what the
// device last received and never blocks.
class IIsAutoIdPresent {
public:
    virtual ~IIsAutoIdPresent() = default;

    // False while nothing was received.
    virtual bool IsAutoIdPresent() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
