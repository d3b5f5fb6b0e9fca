#pragma once

#include "protocol/commandids.h"
#include "simulation/features/piezo/isimulatedpiezoparameterstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// Every message under 0x0704 is answered with 0x0705 and the stored 28-byte
// waveform parameters; nothing is stored. Contract as
// SimulatedParameterDeviceFeature; the store is the controller's and
// outlives the feature.
class SimulatedOutputWaveformParamsGetterDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedOutputWaveformParamsGetterDeviceFeature(ISimulatedOutputWaveformParamsGetterReadOnlyStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_PZ_OutputWaveformParams>(
              {0, Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_REQ_OUTPUTLUTPARAMS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_OUTPUTLUTPARAMS},
              [&store] { return store.GetOutputWaveformParams(); }, {}, true)) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
