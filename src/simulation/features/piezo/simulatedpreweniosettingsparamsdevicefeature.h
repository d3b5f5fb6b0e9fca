#pragma once

#include "protocol/commandids.h"
#include "simulation/features/piezo/isimulatedpiezoparameterstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// Answers a request for the I/O settings with the stored 12-byte record and
// stores a set whole. Contract as SimulatedParameterDeviceFeature; the store
// is the controller's and outlives the feature.
class SimulatedPrewenIoSettingsParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedPrewenIoSettingsParamsDeviceFeature(ISimulatedPrewenIoSettingsParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_PZ_PrewenIoSettingsParams>(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PREWEN_SET_IOSETTINGS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PREWEN_REQ_IOSETTINGS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PREWEN_GET_IOSETTINGS},
              [&store] { return store.GetPrewenIoSettingsParams(); }, [&store](const ZORV_PZ_PrewenIoSettingsParams& value) { store.SetPrewenIoSettingsParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
