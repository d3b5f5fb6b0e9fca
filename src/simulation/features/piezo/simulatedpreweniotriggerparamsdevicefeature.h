#pragma once

#include "protocol/commandids.h"
#include "simulation/features/piezo/isimulatedpiezoparameterstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// Answers a request for the I/O trigger parameters with the stored 30-byte
// record and stores a set whole. Contract as SimulatedParameterDeviceFeature;
// the store is the controller's and outlives the feature.
class SimulatedPrewenIoTriggerParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedPrewenIoTriggerParamsDeviceFeature(ISimulatedPrewenIoTriggerParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_PZ_PrewenIoTriggerParams>(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PREWEN_SET_TESSELTRIGIOCONFIG,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PREWEN_REQ_TESSELTRIGIOCONFIG,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PREWEN_GET_TESSELTRIGIOCONFIG},
              [&store] { return store.GetPrewenIoTriggerParams(); }, [&store](const ZORV_PZ_PrewenIoTriggerParams& value) { store.SetPrewenIoTriggerParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
