#pragma once

#include "protocol/commandids.h"
#include "simulation/features/piezo/isimulatedpiezoparameterstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// Answers a request for the slew rates with the stored record and stores a set
// whole. Contract as SimulatedParameterDeviceFeature; the store is the
// controller's and outlives the feature.
class SimulatedSlewRateParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedSlewRateParamsDeviceFeature(ISimulatedSlewRateParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_PZ_SlewRateParams>(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_SET_SLEWRATES,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_REQ_SLEWRATES,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_SLEWRATES},
              [&store] { return store.GetSlewRateParams(); }, [&store](const ZORV_PZ_SlewRateParams& value) { store.SetSlewRateParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
