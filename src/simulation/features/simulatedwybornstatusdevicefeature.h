#pragma once

#include "simulation/features/simulatedparameterdevicefeature.h"
#include "simulation/iwybornstatusstore.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Registered under 0x0494, its own reply's id, and answered with 0x0494
// carrying the 16-byte status (the host's 0x0493 reaches the status-update
// feature instead). Contract as SimulatedParameterDeviceFeature.
class SimulatedWybornStatusDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedWybornStatusDeviceFeature(IWybornStatusReadOnlyStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_WybornStatus>(
              {0, Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_GET_WYBORNSTATUSUPDATE,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_GET_WYBORNSTATUSUPDATE},
              [&store] { return store.GetWybornStatus(); }, {})) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
