#pragma once

namespace Corvelin::MotionControl::Timing {

// Implemented by the owner of a BackgroundTimer; called on the timer's thread
// each time the interval runs out.
class IBackgroundTimerElapsedCallback {
public:
    virtual ~IBackgroundTimerElapsedCallback() = default;

    virtual void BackgroundTimerElapsedCallback() = 0;
};

}  // namespace Corvelin::MotionControl::Timing
