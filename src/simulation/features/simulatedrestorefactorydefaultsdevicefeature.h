#pragma once

#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Takes 0x04F3 and does nothing with it: the simulation keeps its values.
class SimulatedRestoreFactoryDefaultsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    SimulatedRestoreFactoryDefaultsDeviceFeature()
        : SimulatedParameterDeviceFeature(
              {Protocol::Qel::HostControllerProtocol::ParameterMessageSets::RestoreFactoryDefaults, 0, {}, {}, false, false}) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
