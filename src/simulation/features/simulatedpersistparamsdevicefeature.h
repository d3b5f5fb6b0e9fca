/*
 * Binds the silent feature to the HCMSG_MOT_SET_EEPROMPARAMS id and adds no handling of its own,
 * so what happens when the message arrives is decided by the base class.
 */
#pragma once

#include "protocol/commandids.h"
#include "simulation/features/simulatedsilentdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Takes the host's persist-parameters message silently.
class SimulatedPersistParamsDeviceFeature : public SimulatedSilentDeviceFeature {
public:
    SimulatedPersistParamsDeviceFeature()
        : SimulatedSilentDeviceFeature(Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_SET_EEPROMPARAMS) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
