#pragma once

#include "transport/datastreams/ibyteswrittenhandler.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

class IUnregisterBytesWrittenHandler {
public:
    virtual ~IUnregisterBytesWrittenHandler() = default;

    virtual void UnregisterBytesWrittenHandler(IBytesWrittenHandler* handler) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
