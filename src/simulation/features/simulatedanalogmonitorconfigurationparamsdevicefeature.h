#pragma once

#include <cstdint>

#include "simulation/features/isimulatedindexedstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Per monitor, without channel word: 0x0270 names it in header byte 3 and is
// answered with the monitor word and the 12-byte record; 0x0269 carries the
// monitor word and the record. Monitors outside 1 to the count (0 included,
// for which the store holds nothing) are neither answered nor stored.
// Contract as SimulatedParameterDeviceFeature; the store is the controller's
// and outlives the feature.
class SimulatedAnalogMonitorConfigurationParamsDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    SimulatedAnalogMonitorConfigurationParamsDeviceFeature(ISimulatedAnalogMonitorConfigurationParamsStore& store, ZORV_AnalogMonitorNumber monitorCount);
};

}  // namespace Corvelin::MotionControl::Simulation::Features
