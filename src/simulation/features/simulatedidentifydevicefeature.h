/*
 * Ties the silent base to the single message id HCMSG_MOD_IDENTIFY at construction; the class adds
 * no state or handler of its own.
 */
#pragma once

#include "protocol/commandids.h"
#include "simulation/features/simulatedsilentdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Takes the host's identify message silently.
class SimulatedIdentifyDeviceFeature : public SimulatedSilentDeviceFeature {
public:
    SimulatedIdentifyDeviceFeature()
        : SimulatedSilentDeviceFeature(Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOD_IDENTIFY) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
