#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/commandids.h"
#include "simulation/features/piezo/isimulatedpiezoactionrequest.h"
#include "simulation/features/piezo/isimulatedpiezostores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// 0x0643 hands the voltage word after the channel word to the channel's
// engine (which may refuse it, in silence); 0x0644 is answered with the
// output voltage the status holds at that moment, so a ramp shows its steps.
// Contract as SimulatedParameterDeviceFeature; store and engine are the
// controller's and outlive the feature.
class SimulatedOutputVoltageDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    SimulatedOutputVoltageDeviceFeature(ISimulatedPiezoStatusReadOnlyStore& store, ISimulatedPiezoActionRequest& engine)
        : SimulatedParameterDeviceFeature(RecordRow<std::int16_t>(
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_SET_OUTPUTVOLTS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_REQ_OUTPUTVOLTS,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_OUTPUTVOLTS},
              [&store] { return store.GetPiezoStatus().outputVoltage; },
              [&engine](const std::int16_t& voltage) { engine.SetOutputVoltage(voltage); })) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
