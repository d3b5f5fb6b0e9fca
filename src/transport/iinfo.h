#pragma once

#include "transport/icommunicationdelayinfo.h"
#include "transport/idetectdatastreamstrings.h"

namespace Corvelin::MotionControl::Transport {

// What device discovery needs to know about one kind of transport.
class IInfo : public IDetectDataStreamStrings {
public:
    // True with `provider` set when the transport wants its data streams
    // opened at spaced intervals; otherwise false and `provider` untouched.
    // The provider belongs to this object and lives as long as it does.
    // Serial port and IPv4 always answer false.
    virtual bool GetCommunicationDelayInfoProvider(ICommunicationDelayInfo** provider) = 0;
};

}  // namespace Corvelin::MotionControl::Transport
