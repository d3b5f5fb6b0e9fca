/*
 * Ties the analog monitor configuration messages to their store, as one record per monitor that
 * the shared parameter feature reads and writes by index.
 */
#include "simulation/features/simulatedanalogmonitorconfigurationparamsdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Both callbacks capture the store by reference, so it must outlive the feature. They pass the
// monitor index on unchanged.
SimulatedAnalogMonitorConfigurationParamsDeviceFeature::SimulatedAnalogMonitorConfigurationParamsDeviceFeature(
    ISimulatedAnalogMonitorConfigurationParamsStore& store, ZORV_AnalogMonitorNumber monitorCount)
    : SimulatedParameterDeviceFeature(IndexedRecordRow<ZORV_AnalogMonitorConfigurationParams>(
          Protocol::Qel::HostControllerProtocol::ParameterMessageSets::AnalogMonitorConfigurationParams,
          monitorCount, [&store](std::uint16_t monitor) { return store.GetAnalogMonitorConfigurationParams(monitor); },
          [&store](std::uint16_t monitor, const ZORV_AnalogMonitorConfigurationParams& params) {
              store.SetAnalogMonitorConfigurationParams(monitor, params);
          })) {}

}  // namespace Corvelin::MotionControl::Simulation::Features
