#pragma once

#include "transport/datastreams/ibyteswrittenhandler.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// Lets a module hear of the stream's writes (see IBytesWrittenHandler).
// Any thread; waits only while a handler is being called.
class IRegisterBytesWrittenHandler {
public:
    virtual ~IRegisterBytesWrittenHandler() = default;
    // The handler is not owned and must stay alive until it is unregistered
    // or the stream is gone. A null handler is ignored, a second
    // registration changes nothing; out of memory it stays unregistered,
    // unreported.

    virtual void RegisterBytesWrittenHandler(IBytesWrittenHandler* handler) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
