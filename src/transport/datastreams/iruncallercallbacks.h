#pragma once

#include <functional>

namespace Corvelin::MotionControl::Transport::DataStreams {

// For a call an application callback makes to a device on the stream (the
// export frame's): any thread; `work` is the caller's and is only called.
// No failure of its own: `work`'s result is the caller's to keep.
class IRunCallerCallbacks {
public:
    virtual ~IRunCallerCallbacks() = default;
    // Runs `work` on the calling thread, which may block as `work` does.
    // The application callbacks it raises while this thread runs an
    // application callback (the packets it sends, the notifications of a
    // value it sets, a simulated controller's answers) run on the stream's
    // callback thread, in order behind what waits there, rather than nested
    // on this thread; on any other thread, as they would without it. So a
    // callback that feeds itself, whichever kind and wire, loops on the
    // stream's callback thread, never on the thread of the call that
    // started it. Lets out what `work` throws.
    virtual void RunCallerCallbacks(const std::function<void()>& work) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
