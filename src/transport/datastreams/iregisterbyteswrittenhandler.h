#pragma once

#include "transport/datastreams/ibyteswrittenhandler.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

class IRegisterBytesWrittenHandler {
public:
    virtual ~IRegisterBytesWrittenHandler() = default;

    virtual void RegisterBytesWrittenHandler(IBytesWrittenHandler* handler) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
