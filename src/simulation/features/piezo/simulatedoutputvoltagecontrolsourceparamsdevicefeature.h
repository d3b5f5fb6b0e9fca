#pragma once

#include "protocol/commandids.h"
#include "simulation/features/piezo/isimulatedpiezoparameterstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// Answers a request for the output voltage control source with the stored
// record and stores a set whole. Contract as SimulatedParameterDeviceFeature;
// the store is the controller's and outlives the feature.
class SimulatedOutputVoltageControlSourceParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedOutputVoltageControlSourceParamsDeviceFeature(ISimulatedOutputVoltageControlSourceParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_PZ_OutputVoltageControlSourceParams>(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_SET_INPUTVOLTSSRC,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_REQ_INPUTVOLTSSRC,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_INPUTVOLTSSRC},
              [&store] { return store.GetOutputVoltageControlSourceParams(); }, [&store](const ZORV_PZ_OutputVoltageControlSourceParams& value) { store.SetOutputVoltageControlSourceParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
