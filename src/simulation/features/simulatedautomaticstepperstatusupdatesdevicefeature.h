#pragma once

#include "simulation/istepperstatusreadonlystore.h"
#include "simulation/features/simulatedparameterrow.h"
#include "simulation/features/simulatedstatusupdatesdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Stepper status updates: started by 0x0011, stopped by 0x0012, pushing
// 0x0481 with the channel word and the 12-byte status. Contract as the base.
class SimulatedAutomaticStepperStatusUpdatesDeviceFeature final : public SimulatedStatusUpdatesDeviceFeature {
public:
    // The ticker stops before this part of the object goes.
    ~SimulatedAutomaticStepperStatusUpdatesDeviceFeature() override { StopTicking(); }
    SimulatedAutomaticStepperStatusUpdatesDeviceFeature(IStepperStatusReadOnlyStore& store, ISimulatedTickSource& ticks)
        : SimulatedStatusUpdatesDeviceFeature(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_HW_START_UPDATEMSGS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_GET_STATUSUPDATE, true, {}},
              [&store] { return RecordBytes(store.GetStepperStatus()); }, ticks) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
