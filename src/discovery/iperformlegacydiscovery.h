#pragma once

#include <memory>

#include "discovery/discovereddevicelist.h"
#include "threading/iiscancelrequested.h"
#include "transport/iinfo.h"
#include "transport/itransportprovider.h"

namespace Corvelin::MotionControl::Discovery {

// One discovery pass on one transport. Runs on the discovering thread with
// the discovery lock held and blocks until every data stream of the
// transport has been probed (or the pass is cancelled).
class IPerformLegacyDiscovery {
public:
    virtual ~IPerformLegacyDiscovery() = default;

    // Appends the devices found for the first time to `added` and those
    // gone to `removed`. `info` describes the transport and must not be
    // null; `cancel` (not owned, may be null) ends the pass early, leaving
    // the lists with what was appended before. Failures are logged, not
    // returned.
    virtual void PerformLegacyDiscovery(std::shared_ptr<Transport::ITransportProvider> provider,
                                        std::shared_ptr<Transport::IInfo> info, DiscoveredDeviceList& added,
                                        DiscoveredDeviceList& removed,
                                        const Threading::IIsCancelRequested* cancel) = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
