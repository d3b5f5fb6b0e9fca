/*
 * Turns a relative-move message into one movement request. A message with a payload brings its own
 * distance, while an empty one falls back to the stored parameters read at that moment.
 */
#include "simulation/features/simulatedmoverelativedevicefeature.h"

#include "protocol/commandids.h"
#include "simulation/features/simulatedmovepayload.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

// The first answer covers a move that completes and the second one that is stopped, so swapping
// them would change what the host is told.
SimulatedMoveRelativeDeviceFeature::SimulatedMoveRelativeDeviceFeature(ISimulatedMovementManager& engine,
                                                                       IMovementStatusStore& status,
                                                                       IMoveRelativeParamsReadOnlyStore& params)
    : SimulatedMoveDeviceFeature(Ids::HCMSG_MOT_MOVE_RELATIVE, engine, &status, Answer::Completed,
                                 Answer::Unsubscribe),
      params_(params) {}

void SimulatedMoveRelativeDeviceFeature::ProcessPayload(const Header& header, const std::byte* payload,
                                                        std::size_t payloadSize) {
    std::int32_t distance = 0;
    // Only a size of exactly 0 selects the stored distance; a truncated payload does not fall back
    // to it.
    if (payloadSize == 0) {
        distance = params_.GetMoveRelativeParams().distance;
    } else if (!ReadMoveValue(GetPayloadPointer(payload), GetRecordSize(payloadSize), distance)) {
        // distance is still 0 here, so carrying on would request a zero-length move.
        return;
    }
    Request(SimulatedMovementType::Relative, distance, header.GetDestinationAddress());
}

}  // namespace Corvelin::MotionControl::Simulation::Features
