/*
 * Turns a move-absolute message into a request for an absolute move. The target comes from the
 * message's payload or, without one, from the stored parameters; the request then goes on to the
 * move base set up with the engine and status store.
 */
#include "simulation/features/simulatedmoveabsolutedevicefeature.h"

#include "protocol/commandids.h"
#include "simulation/features/simulatedmovepayload.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

SimulatedMoveAbsoluteDeviceFeature::SimulatedMoveAbsoluteDeviceFeature(ISimulatedMovementManager& engine,
                                                                       IMovementStatusStore& status,
                                                                       IMoveAbsoluteParamsReadOnlyStore& params)
    : SimulatedMoveDeviceFeature(Ids::HCMSG_MOT_MOVE_ABSOLUTE, engine, &status, Answer::Completed, Answer::Nothing),
      params_(params) {}

void SimulatedMoveAbsoluteDeviceFeature::ProcessPayload(const Header& header, const std::byte* payload,
                                                        std::size_t payloadSize) {
    std::int32_t position = 0;
    // A bare header means a move to the position stored earlier.
    if (payloadSize == 0) {
        position = params_.GetMoveAbsoluteParams().position;
    } else if (!ReadMoveValue(GetPayloadPointer(payload), GetRecordSize(payloadSize), position)) {
        // An unreadable value drops the message; it does not fall back to the stored position.
        return;
    }
    Request(SimulatedMovementType::Absolute, position, header.GetDestinationAddress());
}

}  // namespace Corvelin::MotionControl::Simulation::Features
