#pragma once

#include "protocol/commandids.h"
#include "simulation/features/piezoinertialmotor/isimulatedinertialstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

// 0x08E0 is answered with 0x08E1 carrying one status block: the channel word
// and the 12-byte status. The host's acknowledgement (0x08E2) is not taken.
// Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedPiezoInertialMotorStatusDeviceFeature final : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedPiezoInertialMotorStatusDeviceFeature(IPiezoInertialMotorStatusReadOnlyStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_PZIM_Status>(
              {0, Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZMOT_REQ_STATUSUPDATE,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZMOT_GET_STATUSUPDATE},
              [&store] { return store.GetPiezoInertialMotorStatus(); }, {})) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
