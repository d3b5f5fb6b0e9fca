#pragma once

#include "utilities/istoppableservice.h"
#include "discovery/iinitialize.h"
#include "discovery/irequestdiscovery.h"

namespace Corvelin::MotionControl::Discovery {

// The background and foreground device discovery as the system manager
// holds it. Start and Stop come from the system manager's start-up and
// shutdown; Stop blocks until the background worker has stopped (at most
// the worker stop limit) and releases the devices the service reported.
class IDeviceDiscovery : public IInitialize, public IRequestDiscovery, public IStoppableService {
public:
    ~IDeviceDiscovery() override = default;
};

}  // namespace Corvelin::MotionControl::Discovery
