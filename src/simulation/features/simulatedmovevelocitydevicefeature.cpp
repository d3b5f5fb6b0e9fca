/*
 * Turns a velocity-move message into a forward or reverse movement request. The direction comes
 * from the header alone, so the payload is neither read nor checked.
 */
#include "simulation/features/simulatedmovevelocitydevicefeature.h"

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

SimulatedMoveVelocityDeviceFeature::SimulatedMoveVelocityDeviceFeature(ISimulatedMovementManager& engine,
                                                                       IMovementStatusStore& status)
    : SimulatedMoveDeviceFeature(Ids::HCMSG_MOT_MOVE_VELOCITY, engine, &status, Answer::Nothing,
                                 Answer::Completed) {}

void SimulatedMoveVelocityDeviceFeature::ProcessPayload(const Header& header, const std::byte* /*payload*/,
                                                        std::size_t /*payloadSize*/) {
    // Only the value 2 selects reverse; 0, 1, 3 and the rest all go forward, so no direction byte
    // is rejected.
    const auto kind = header.GetParam2() == std::byte{2} ? SimulatedMovementType::VelocityReverse
                                                         : SimulatedMovementType::VelocityForward;
    // The distance is 0 because the direction is carried by the movement type.
    Request(kind, 0, header.GetDestinationAddress());
}

}  // namespace Corvelin::MotionControl::Simulation::Features
