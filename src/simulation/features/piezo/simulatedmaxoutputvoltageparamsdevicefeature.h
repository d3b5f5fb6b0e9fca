#pragma once

#include "protocol/commandids.h"
#include "simulation/features/piezo/isimulatedpiezoparameterstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// Answers a request for the maximum output voltage with the stored 4-byte
// record; a set hands its first word to the store, which picks the range.
// Contract as SimulatedParameterDeviceFeature; the store is the controller's
// and outlives the feature.
class SimulatedMaxOutputVoltageParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedMaxOutputVoltageParamsDeviceFeature(ISimulatedMaxOutputVoltageParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_PZ_MaxOutputVoltageParams>(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_SET_OUTPUTMAXVOLTS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_REQ_OUTPUTMAXVOLTS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_OUTPUTMAXVOLTS},
              [&store] { return store.GetMaxOutputVoltageParams(); },
              [&store](const ZORV_PZ_MaxOutputVoltageParams& value) { store.SetMaxOutputVoltage(value.voltageRange); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
