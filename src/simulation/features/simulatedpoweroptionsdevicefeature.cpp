/*
 * Binds the power options message set to its store through one row for the base class, with the
 * value travelling in the header in both directions.
 */
#include "simulation/features/simulatedpoweroptionsdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features {

SimulatedPowerOptionsDeviceFeature::SimulatedPowerOptionsDeviceFeature(ISimulatedPowerOptionsStore& store)
    : SimulatedParameterDeviceFeature(
          {Protocol::Qel::HostControllerProtocol::ParameterMessageSets::PowerOptions, 0,
           [&store](const Header&) {
               return std::optional<std::vector<std::byte>>({std::byte{store.GetPowerOptions()}, std::byte{0}});
           },
           [&store](const Header& set, const std::byte*) {
               // The set has its value in the header, so the data pointer stays unused.
               store.SetPowerOptions(std::to_integer<ZORV_PowerOptions>(set.GetParam1()));
           },
           true, false}) {}

}  // namespace Corvelin::MotionControl::Simulation::Features
