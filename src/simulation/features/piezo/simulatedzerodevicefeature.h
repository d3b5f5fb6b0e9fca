#pragma once

#include "protocol/commandids.h"
#include "simulation/features/piezo/isimulatedpiezoactionrequest.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// 0x0658 (header only) asks the channel's engine to zero; no reply, the host
// watches the status bits. Contract as SimulatedParameterDeviceFeature; the
// engine is the controller's and outlives the feature.
class SimulatedZeroDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    explicit SimulatedZeroDeviceFeature(ISimulatedPiezoActionRequest& engine)
        : SimulatedParameterDeviceFeature(SimulatedParameterRow{
              {Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_SET_ZERO, 0, 0},
              0,
              {},
              [&engine](const SimulatedParameterRow::Header&, const std::byte*) { engine.SetZero(); },
              false,
              false}) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
