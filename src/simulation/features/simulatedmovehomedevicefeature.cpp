/*
 * Queues a homing request for each message received and leaves both callbacks to the base, which
 * answers completion with a header-only message.
 */
#include "simulation/features/simulatedmovehomedevicefeature.h"

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

// The null status is never read, since neither Homed nor Unsubscribe sends a record.
SimulatedMoveHomeDeviceFeature::SimulatedMoveHomeDeviceFeature(ISimulatedMovementManager& engine)
    : SimulatedMoveDeviceFeature(Ids::HCMSG_MOT_MOVE_HOME, engine, nullptr, Answer::Homed, Answer::Unsubscribe) {}

void SimulatedMoveHomeDeviceFeature::ProcessPayload(const Header& header, const std::byte* /*payload*/,
                                                    std::size_t /*payloadSize*/) {
    // The source as received.
    Request(SimulatedMovementType::Home, 0, header.GetDestination());
}

}  // namespace Corvelin::MotionControl::Simulation::Features
