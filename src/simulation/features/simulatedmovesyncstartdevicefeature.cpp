/*
 * Starts a synchronised move on a list of engines. One message updates the shared start record and
 * then triggers the engines one after another in the same call.
 */
#include "simulation/features/simulatedmovesyncstartdevicefeature.h"

#include <cstring>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

SimulatedMoveSyncStartDeviceFeature::SimulatedMoveSyncStartDeviceFeature(
    std::vector<ISimulatedMovementManager*> engines, IMoveSyncStartParamsStore& store)
    : SimulatedQelDeviceFeature(false, {{Ids::HCMSG_MOT_MOVE_SYNCSTART, 0}}),
      engines_(std::move(engines)),
      store_(store) {}

void SimulatedMoveSyncStartDeviceFeature::ProcessPayload(const Header& /*header*/, const std::byte* payload,
                                                         std::size_t payloadSize) {
    ZORV_MoveSyncStartParams params{};
    if (payload == nullptr || payloadSize < sizeof(params)) {
        return;
    }
    std::memcpy(&params, payload, sizeof(params));
    // Stored before the loop, so an engine that consults the record when asked to move finds the
    // new values.
    store_.SetMoveSyncStartParams(params);
    for (ISimulatedMovementManager* engine : engines_) {
        // Null entries in the list are skipped.
        if (engine != nullptr) {
            // The result is dropped, so the loop goes on to the next engine whatever this one
            // returns.
            static_cast<void>(engine->RequestMove(SimulatedMovementType::Synchronised, 0, nullptr));
        }
    }
}

}  // namespace Corvelin::MotionControl::Simulation::Features
