#pragma once

#include "transport/iawaitdiscoveryrelease.h"
#include "transport/igetinfo.h"
#include "transport/ireleasedatastream.h"
#include "transport/irequestdatastream.h"

namespace Corvelin::MotionControl::Transport {

// What the system manager and device discovery use of the transport manager.
// One manager per system, shared (std::shared_ptr) by its users; every
// operation may be called from any thread.
class ITransportProvider : public IReleaseDataStream,
                           public IRequestDataStream,
                           public IGetInfo,
                           public IAwaitDiscoveryRelease {
public:
    ~ITransportProvider() override = default;
};

}  // namespace Corvelin::MotionControl::Transport
