#pragma once

namespace Corvelin::MotionControl::Threading {

// Handed to long operations (device discovery, for instance) so that they can
// give up early when their thread is asked to stop.
class IIsCancelRequested {
public:
    virtual ~IIsCancelRequested() = default;

    virtual bool IsCancelRequested() const = 0;
};

}  // namespace Corvelin::MotionControl::Threading
