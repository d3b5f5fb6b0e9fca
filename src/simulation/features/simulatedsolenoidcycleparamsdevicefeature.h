#pragma once

#include "protocol/commandids.h"
#include "protocol/parametermessageset.h"
#include "simulation/features/isimulatedsolenoidstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The cycle times and count: 0x04C4 is answered with 0x04C5 carrying the
// channel word and the 12-byte record; 0x04C3 stores the record whole.
// Contract as SimulatedParameterDeviceFeature; the store is the controller's
// and outlives the feature.
class SimulatedSolenoidCycleParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedSolenoidCycleParamsDeviceFeature(ISimulatedSolenoidCycleParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_SolenoidCycleParams>(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_SET_SOL_CYCLEPARAMS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_REQ_SOL_CYCLEPARAMS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_GET_SOL_CYCLEPARAMS},
              [&store] { return store.GetSolenoidCycleParams(); },
              [&store](const ZORV_SolenoidCycleParams& params) { store.SetSolenoidCycleParams(params); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
