/*
 * Turns a stop message into a stop request to the engine. The payload plays no part, so a message
 * of any length has the same effect.
 */
#include "simulation/features/simulatedmovestopdevicefeature.h"

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

SimulatedMoveStopDeviceFeature::SimulatedMoveStopDeviceFeature(ISimulatedMovementManager& engine,
                                                               IMovementStatusStore& status)
    : SimulatedMoveDeviceFeature(Ids::HCMSG_MOT_MOVE_STOP, engine, &status, Answer::Nothing,
                                 Answer::StoppedAnyId) {}

// No null or size check is needed because the payload is never dereferenced; reading the stop mode
// would require adding one.
void SimulatedMoveStopDeviceFeature::ProcessPayload(const Header& header, const std::byte* /*payload*/,
                                                    std::size_t /*payloadSize*/) {
    // The source as received; the stop mode is not read.
    Request(SimulatedMovementType::Stop, 0, header.GetDestination());
}

}  // namespace Corvelin::MotionControl::Simulation::Features
