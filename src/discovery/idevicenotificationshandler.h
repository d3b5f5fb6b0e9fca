#pragma once

#include <memory>

#include "discovery/idiscovereddevice.h"

namespace Corvelin::MotionControl::Discovery {

// Where discovery and the simulations report devices that come and go (the
// system manager). Called on discovery threads, on an application thread
// that creates, removes or opens, and on the shutting-down thread; it takes
// short locks only and never calls back into the caller, so a caller may
// hold its own locks. The handler shares ownership of each device it lists
// until the device is removed or the list is emptied.
class IDeviceNotificationsHandler {
public:
    virtual ~IDeviceNotificationsHandler() = default;

    // A device announced twice is listed once; a null device is ignored.
    virtual void AddDiscoveredDevice(std::shared_ptr<IDiscoveredDevice> device) = 0;
    // A device not listed is ignored.
    virtual void RemoveDiscoveredDevice(std::shared_ptr<IDiscoveredDevice> device) = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
