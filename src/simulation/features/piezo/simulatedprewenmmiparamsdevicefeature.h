#pragma once

#include "protocol/commandids.h"
#include "simulation/features/piezo/isimulatedpiezoparameterstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// Answers a request for the panel parameters with the stored 32-byte record
// and stores a set whole. Contract as SimulatedParameterDeviceFeature; the
// store is the controller's and outlives the feature.
class SimulatedPrewenMmiParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedPrewenMmiParamsDeviceFeature(ISimulatedPrewenMmiParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_PZ_PrewenMmiParams>(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PREWEN_SET_TESSELMMIPARAMS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PREWEN_REQ_TESSELMMIPARAMS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PREWEN_GET_TESSELMMIPARAMS},
              [&store] { return store.GetPrewenMmiParams(); }, [&store](const ZORV_PZ_PrewenMmiParams& value) { store.SetPrewenMmiParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
