#pragma once

#include "simulation/features/piezo/isimulatedpiezostores.h"
#include "simulation/features/simulatedparameterrow.h"
#include "simulation/features/simulatedstatusupdatesdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// Piezo status updates: started by 0x0011, stopped by 0x0012, pushing
// 0x0661 with the channel word and the 8-byte status. A status request
// (0x0660) is answered with the same message whether updates are on or off,
// as the controller does: a host that switched the pushes off polls with it.
// Contract as the base.
class SimulatedAutomaticPiezoStatusUpdatesDeviceFeature final : public SimulatedStatusUpdatesDeviceFeature {
public:
    // The ticker stops before this part of the object goes.
    ~SimulatedAutomaticPiezoStatusUpdatesDeviceFeature() override { StopTicking(); }
    SimulatedAutomaticPiezoStatusUpdatesDeviceFeature(ISimulatedPiezoStatusReadOnlyStore& store,
                                                      ISimulatedTickSource& ticks)
        : SimulatedStatusUpdatesDeviceFeature(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_HW_START_UPDATEMSGS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_PZSTATUSUPDATE,
               true,
               {{Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_REQ_PZSTATUSUPDATE,
                 Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_PZSTATUSUPDATE}}},
              [&store] { return RecordBytes(store.GetPiezoStatus()); }, ticks) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
