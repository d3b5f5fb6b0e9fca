#pragma once

#include "discovery/icleardiscovereddevicesontransport.h"
#include "discovery/iperformlegacydiscovery.h"

namespace Corvelin::MotionControl::Discovery::Legacy {

// The lasting record of one searched transport, as the discovery engine
// holds it (see LegacyDiscoveredTransport).
class ILegacyDiscoveredTransport : public IClearDiscoveredDevicesOnTransport, public IPerformLegacyDiscovery {
public:
    ~ILegacyDiscoveredTransport() override = default;
};

}  // namespace Corvelin::MotionControl::Discovery::Legacy
