/*
 * Describes the I/O configuration exchange as one indexed row, which the base uses to read and
 * write the store port by port.
 */
#include "simulation/features/simulatedioconfigurationparamsdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Both lambdas keep a reference to the store, not a copy, so each read sees its current record.
SimulatedIoConfigurationParamsDeviceFeature::SimulatedIoConfigurationParamsDeviceFeature(
    ISimulatedIoConfigurationParamsStore& store, ZORV_IoPortNumber portCount)
    : SimulatedParameterDeviceFeature(IndexedRecordRow<ZORV_IoConfigurationParams>(
          Protocol::Qel::HostControllerProtocol::ParameterMessageSets::IoConfigurationParams, portCount,
          [&store](std::uint16_t port) { return store.GetIoConfigurationParams(port); },
          [&store](std::uint16_t port, const ZORV_IoConfigurationParams& params) {
              store.SetIoConfigurationParams(port, params);
          })) {}

}  // namespace Corvelin::MotionControl::Simulation::Features
