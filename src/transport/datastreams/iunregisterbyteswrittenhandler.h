#pragma once

#include "transport/datastreams/ibyteswrittenhandler.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

class IUnregisterBytesWrittenHandler {
public:
    virtual ~IUnregisterBytesWrittenHandler() = default;
    // Waits for a call in progress on another thread (the handler lock is
    // held during calls); once it returns the handler is not called again,
    // so its owner may then destroy it. Called from inside the handler's own
    // call it returns at once and that call runs to its end. Unregistering
    // an absent or null handler changes nothing.

    virtual void UnregisterBytesWrittenHandler(IBytesWrittenHandler* handler) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
