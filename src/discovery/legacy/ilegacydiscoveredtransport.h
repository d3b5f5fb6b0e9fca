#pragma once

#include <memory>

#include "discovery/discovereddevicelist.h"
#include "discovery/icleardiscovereddevicesontransport.h"
#include "discovery/iperformlegacydiscovery.h"
#include "transport/itransportprovider.h"

namespace Corvelin::MotionControl::Discovery::Legacy {

// The lasting record of one searched transport, as the discovery engine
// holds it (see LegacyDiscoveredTransport).
class ILegacyDiscoveredTransport : public IClearDiscoveredDevicesOnTransport, public IPerformLegacyDiscovery {
public:
    ~ILegacyDiscoveredTransport() override = default;

    // Forgets each data stream of the transport that is a serial port whose
    // device node no longer exists (a link left pointing at nothing counts
    // as gone) and that has devices, appending them to `removed` (the
    // caller reports them): an adapter plugged in again gets a node of its
    // own, perhaps under another name, and is found afresh. A port some
    // stream still holds (one of its devices is open) is kept, and so is
    // every port whose node is there, whatever else stops it opening. On
    // the discovering thread with the discovery lock held; blocks only for
    // the provider's attempt to open each gone port, which tells whether a
    // stream holds it (`provider` may be null: then nothing can hold one).
    virtual void ForgetGoneSerialPorts(const std::shared_ptr<Transport::ITransportProvider>& provider,
                                       DiscoveredDeviceList& removed) = 0;
};

}  // namespace Corvelin::MotionControl::Discovery::Legacy
