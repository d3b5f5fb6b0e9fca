#pragma once

#include "discovery/discovereddevicelist.h"

namespace Corvelin::MotionControl::Discovery {

// Forgets every device discovery found on one data stream. Any thread;
// takes the stream record's lock briefly.
class IClearDiscoveredDevicesOnDataStream {
public:
    virtual ~IClearDiscoveredDevicesOnDataStream() = default;

    // Appends each device to `removed` (the caller reports them).
    virtual void ClearDiscoveredDevicesOnDataStream(DiscoveredDeviceList& removed) = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
