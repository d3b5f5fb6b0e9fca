#pragma once

namespace Corvelin::MotionControl::Transport {

// For the system manager as it shuts down, on its own thread (never on a
// stream's thread, which would wait for itself). Blocks.
class IWaitForReleasedDataStreams {
public:
    virtual ~IWaitForReleasedDataStreams() = default;
    // Returns once every stream let go so far has been destroyed and the
    // threads that ran in it have ended. A stream thread still inside an
    // application callback delays it until that callback returns.
    virtual void WaitForReleasedDataStreams() = 0;
};

}  // namespace Corvelin::MotionControl::Transport
