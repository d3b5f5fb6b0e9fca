#pragma once

#include "protocol/commandids.h"
#include "protocol/parametermessageset.h"
#include "simulation/features/isimulatedsolenoidstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// 0x0480 is answered with 0x0481 carrying the channel word and the 12-byte
// solenoid status. Contract as SimulatedParameterDeviceFeature; the store
// outlives the feature.
class SimulatedSolenoidStatusDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedSolenoidStatusDeviceFeature(ISimulatedSolenoidStatusReadOnlyStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_SolenoidStatus>(
              {0, Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_REQ_STATUSUPDATE,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_GET_STATUSUPDATE},
              [&store] { return store.GetSolenoidStatus(); }, {})) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
