/*
 * Copies the synchronised-move parameters out of a message into the store. Both the id and the
 * length are checked before anything is written, so a rejected message leaves the stored record as
 * it was.
 */
#include "simulation/features/simulatedmovesyncparamsdevicefeature.h"

#include <cstring>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

SimulatedMoveSyncParamsDeviceFeature::SimulatedMoveSyncParamsDeviceFeature(IMoveSyncParamsStore& store)
    : SimulatedQelDeviceFeature(false, {{Ids::HCMSG_MOT_SET_MOVESYNCPARAMS, 0}}), store_(store) {}

void SimulatedMoveSyncParamsDeviceFeature::ProcessPayload(const Header& header, const std::byte* payload,
                                                          std::size_t payloadSize) {
    ZORV_MoveSyncParams params{};
    if (header.GetMessageId() != Ids::HCMSG_MOT_SET_MOVESYNCPARAMS || payload == nullptr ||
        payloadSize < sizeof(params)) {
        return;
    }
    // Copying bytes puts no alignment demand on the payload; bytes beyond the record's size are
    // ignored.
    std::memcpy(&params, payload, sizeof(params));
    store_.SetMoveSyncParams(params);
}

}  // namespace Corvelin::MotionControl::Simulation::Features
