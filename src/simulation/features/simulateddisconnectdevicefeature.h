/*
 * Passes the disconnect id to the silent base feature and adds no state or handling of its own, so
 * a disconnect changes nothing here.
 */
#pragma once

#include "protocol/commandids.h"
#include "simulation/features/simulatedsilentdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Takes the host's disconnect message silently.
class SimulatedDisconnectDeviceFeature : public SimulatedSilentDeviceFeature {
public:
    SimulatedDisconnectDeviceFeature()
        : SimulatedSilentDeviceFeature(Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_HW_DISCONNECT) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
