/*
 * Answers whether a bay is occupied by searching the store's list of occupied bays, fetched anew
 * for each request so that a change shows in the next answer.
 */
#include "simulation/features/simulatedrackbayoccupiedstatedevicefeature.h"

#include <algorithm>

namespace Corvelin::MotionControl::Simulation::Features {

namespace {
constexpr std::byte Occupied{1};
constexpr std::byte Empty{2};
}  // namespace

SimulatedRackBayOccupiedStateDeviceFeature::SimulatedRackBayOccupiedStateDeviceFeature(
    ISimulatedRackBayOccupiedReadOnlyStore& store)
    : SimulatedParameterDeviceFeature(
          {Protocol::Qel::HostControllerProtocol::ParameterMessageSets::RackBayOccupiedState, 0,
           [&store](const Header& request) {
               const auto bay = std::to_integer<ZORV_RackBayNumber>(request.GetParam1());
               const std::vector<ZORV_RackBayNumber> occupied = store.GetRackBaysOccupied();
               // A bay missing from the list counts as empty, even a number the rack does not
               // have: with bays 0 and 2 listed, asking for 1 gives 2.
               const bool used = std::find(occupied.begin(), occupied.end(), bay) != occupied.end();
               return std::optional<std::vector<std::byte>>({request.GetParam1(), used ? Occupied : Empty});
           },
           {}, true, true}) {}

}  // namespace Corvelin::MotionControl::Simulation::Features
