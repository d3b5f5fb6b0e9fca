#pragma once

#include "protocol/commandids.h"
#include "simulation/features/piezo/isimulatedpiezoparameterstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// Answers a request for the position loop constants with the stored record and
// stores a set whole. Contract as SimulatedParameterDeviceFeature; the store
// is the controller's and outlives the feature.
class SimulatedPiezoPositionLoopParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedPiezoPositionLoopParamsDeviceFeature(ISimulatedPiezoPositionLoopParamsStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_PZ_PositionLoopParams>(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_SET_PICONSTS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_REQ_PICONSTS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_PICONSTS},
              [&store] { return store.GetPiezoPositionLoopParams(); }, [&store](const ZORV_PZ_PositionLoopParams& value) { store.SetPiezoPositionLoopParams(value); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
