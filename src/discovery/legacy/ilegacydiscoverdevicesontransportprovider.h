#pragma once

#include <cstdint>
#include <memory>

#include "discovery/discovereddevicelist.h"
#include "threading/iiscancelrequested.h"
#include "transport/itransportprovider.h"

namespace Corvelin::MotionControl::Discovery::Legacy {

// One discovery pass on one data stream. Runs on the stream's own discovery
// thread and blocks for the probe.
class ILegacyDiscoverDevicesOnTransportProvider {
public:
    virtual ~ILegacyDiscoverDevicesOnTransportProvider() = default;

    // Requests the stream in discovery mode, probes it and releases it,
    // appending the devices found for the first time to `added` and those
    // that no longer answer to `removed`; `updateNumber` marks this pass.
    // `cancel` (not owned, may be null) ends the probe early; a cancelled
    // probe removes nothing.
    virtual void LegacyDiscoverDevicesOnTransportProvider(std::shared_ptr<Transport::ITransportProvider> provider,
                                                          std::uint32_t updateNumber, DiscoveredDeviceList& added,
                                                          DiscoveredDeviceList& removed,
                                                          const Threading::IIsCancelRequested* cancel) = 0;
};

}  // namespace Corvelin::MotionControl::Discovery::Legacy
