#pragma once

#include <memory>
#include <vector>

#include "discovery/iavailabledevice.h"
#include "threading/iiscancelrequested.h"
#include "transport/datastreams/idatastream.h"

namespace Corvelin::MotionControl::Discovery {

// Finds the controllers that answer on one open data stream.
//
// Runs on the caller's thread and blocks for the replies (up to the
// hardware-information wait for every silent address). Calls on different
// streams may run at once.
class IDiscoverDevices {
public:
    virtual ~IDiscoverDevices() = default;

    // Appends one record per identified controller to `devices` (nothing is
    // removed); with `suppressBays` a rack's bays are not asked. The stream
    // stays the caller's; it is neither opened nor released. `cancel` (not
    // owned, may be null) is asked before every address: once it reports a
    // cancel request nothing more is asked. A call made on a worker body's
    // thread also has its reply waits end at once when that worker is
    // stopped. Failures are silent: a stream that cannot be probed yields
    // nothing.
    virtual void DiscoverDevices(const std::shared_ptr<Transport::DataStreams::IDataStream>& stream,
                                 std::vector<std::shared_ptr<IAvailableDevice>>& devices, bool suppressBays,
                                 const Threading::IIsCancelRequested* cancel) = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
