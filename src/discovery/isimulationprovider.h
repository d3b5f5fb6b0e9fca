#pragma once

#include <memory>
#include <string>

#include "utilities/resultcode.h"
#include "discovery/idevicenotificationshandler.h"
#include "simulation/icreatesimulation.h"
#include "simulation/iremovesimulation.h"
#include "simulation/isimulatedqeldevice.h"

namespace Corvelin::MotionControl::Simulation {

// The simulations as the system manager holds them. It announces each
// simulated controller as a discovered device, so it sits at the discovery
// layer: the simulated controllers below stand on transport and protocol
// only, and the object behind this interface turns them into device-list
// entries.
//
// Initialize and Shutdown come from the system manager's start-up and
// shutdown; the others from application threads. Create, Remove and
// Shutdown report to the handler on the calling thread.
class ISimulationProvider : public ICreateSimulation, public IRemoveSimulation {
public:
    ~ISimulationProvider() override = default;

    // Where devices are announced; not owned, used until Shutdown.
    virtual void Initialize(Discovery::IDeviceNotificationsHandler* handler) = 0;

    // 0 with the controller or logical channel of that device string (an
    // unsigned decimal serial number); 5 (Fail), device unchanged, when
    // there is none or the text is no such number.
    virtual ResultCode GetSimulation(const std::string& deviceString, std::shared_ptr<ISimulatedQelDevice>& device) = 0;

    // Reports every simulated device removed, forgets all simulations and
    // the handler (later creations announce nothing until Initialize).
    virtual void Shutdown() = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
