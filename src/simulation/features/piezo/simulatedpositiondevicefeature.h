#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/commandids.h"
#include "simulation/features/piezo/isimulatedpiezoactionrequest.h"
#include "simulation/features/piezo/isimulatedpiezostores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// 0x0646 hands the position word after the channel word to the channel's
// engine (which may refuse it, in silence); 0x0647 is answered with the
// position the status holds at that moment, so a ramp shows its steps.
// Contract as SimulatedParameterDeviceFeature; store and engine are the
// controller's and outlive the feature.
class SimulatedPositionDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    SimulatedPositionDeviceFeature(ISimulatedPiezoStatusReadOnlyStore& store, ISimulatedPiezoActionRequest& engine)
        : SimulatedParameterDeviceFeature(RecordRow<std::int16_t>(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_SET_OUTPUTPOS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_REQ_OUTPUTPOS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_OUTPUTPOS},
              [&store] { return store.GetPiezoStatus().position; },
              [&engine](const std::int16_t& position) { engine.SetTargetPosition(position); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
