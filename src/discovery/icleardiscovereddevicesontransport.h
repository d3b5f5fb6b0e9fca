#pragma once

#include "discovery/discovereddevicelist.h"

namespace Corvelin::MotionControl::Discovery {

// Forgets everything discovery knows of one transport. Called on the
// discovering thread with the discovery lock held; does not block.
class IClearDiscoveredDevicesOnTransport {
public:
    virtual ~IClearDiscoveredDevicesOnTransport() = default;

    // Appends every device of every data stream of the transport to
    // `removed` (the caller reports them) and forgets the data streams.
    virtual void ClearDiscoveredDevicesOnTransport(DiscoveredDeviceList& removed) = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
