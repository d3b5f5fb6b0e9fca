#pragma once

#include "discovery/icleardiscovereddevicesondatastream.h"
#include "discovery/igetupdatenumber.h"
#include "discovery/legacy/ilegacydiscoverdevicesontransportprovider.h"

namespace Corvelin::MotionControl::Discovery::Legacy {

// The lasting record of one data stream of a searched transport (see
// LegacyDiscoveredDataStream).
class ILegacyDiscoveredDataStream : public IClearDiscoveredDevicesOnDataStream,
                                    public IGetUpdateNumber,
                                    public ILegacyDiscoverDevicesOnTransportProvider {
public:
    ~ILegacyDiscoveredDataStream() override = default;

    // Whether any device is recorded on the stream. Any thread.
    virtual bool HasDiscoveredDevices() = 0;
};

}  // namespace Corvelin::MotionControl::Discovery::Legacy
