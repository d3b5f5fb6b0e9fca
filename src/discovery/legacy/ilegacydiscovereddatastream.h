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
};

}  // namespace Corvelin::MotionControl::Discovery::Legacy
