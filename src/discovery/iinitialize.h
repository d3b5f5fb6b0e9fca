#pragma once

namespace Corvelin::MotionControl::Discovery {

class IDeviceNotificationsHandler;

// Tells a discovery service where to report devices. Called by the system
// manager during start-up, before Start; does not block.
class IInitialize {
public:
    virtual ~IInitialize() = default;

    // The handler is not owned: it outlives the service's Stop. Null turns
    // reporting (and so a later Start) off.
    virtual void Initialize(IDeviceNotificationsHandler* handler) = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
