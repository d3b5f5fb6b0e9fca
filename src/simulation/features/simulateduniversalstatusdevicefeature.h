#pragma once

#include "simulation/features/simulatedparameterdevicefeature.h"
#include "simulation/iuniversalstatusstore.h"

namespace Corvelin::MotionControl::Simulation::Features {

// 0x0490 is answered with 0x0491 carrying the 12-byte universal status;
// 0x0492 (the host's acknowledgement) is taken and ignored. Contract as
// SimulatedParameterDeviceFeature.
class SimulatedUniversalStatusDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedUniversalStatusDeviceFeature(IUniversalStatusReadOnlyStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_UniversalStatus>(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_ACK_USTATUSUPDATE,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_REQ_USTATUSUPDATE,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_GET_USTATUSUPDATE},
              [&store] { return store.GetUniversalStatus(); }, {})) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
