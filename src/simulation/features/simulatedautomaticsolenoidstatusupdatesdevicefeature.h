#pragma once

#include "simulation/features/isimulatedsolenoidstatusreadonlystore.h"
#include "simulation/features/simulatedparameterrow.h"
#include "simulation/features/simulatedstatusupdatesdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Solenoid status updates: started by 0x0011, stopped by 0x0012, pushing
// 0x0481 with the channel word and the 12-byte status. Contract as the base.
class SimulatedAutomaticSolenoidStatusUpdatesDeviceFeature final : public SimulatedStatusUpdatesDeviceFeature {
public:
    // The ticker stops before this part of the object goes.
    ~SimulatedAutomaticSolenoidStatusUpdatesDeviceFeature() override { StopTicking(); }
    SimulatedAutomaticSolenoidStatusUpdatesDeviceFeature(ISimulatedSolenoidStatusReadonlyStore& store, ISimulatedTickSource& ticks)
        : SimulatedStatusUpdatesDeviceFeature(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_HW_START_UPDATEMSGS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_GET_STATUSUPDATE, true, {}},
              [&store] { return RecordBytes(store.GetSolenoidStatus()); }, ticks) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
