#pragma once

#include "protocol/commandids.h"
#include "simulation/features/piezo/isimulatedtrackingstores.h"
#include "simulation/features/simulatedparameterrow.h"
#include "simulation/features/simulatedstatusupdatesdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// Tracking status updates: started by 0x0011, stopped by 0x0012, pushing
// 0x0665 with the 26-byte tracking status and no channel word. Contract as
// the base.
class SimulatedAutomaticOrbisenseStatusUpdatesDeviceFeature final : public SimulatedStatusUpdatesDeviceFeature {
public:
    // The ticker stops before this part of the object goes.
    ~SimulatedAutomaticOrbisenseStatusUpdatesDeviceFeature() override { StopTicking(); }
    SimulatedAutomaticOrbisenseStatusUpdatesDeviceFeature(IOrbisenseStatusReadOnlyStore& store,
                                                          ISimulatedTickSource& ticks)
        : SimulatedStatusUpdatesDeviceFeature(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_HW_START_UPDATEMSGS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_OBSTATUSUPDATE, false, {}},
              [&store] { return RecordBytes(store.GetOrbisenseStatus()); }, ticks) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
