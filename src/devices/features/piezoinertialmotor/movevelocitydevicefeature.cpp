/*
 * Starts a continuous move in a given direction and returns without waiting, leaving completion
 * messages to the channel's other moves.
 */
#include "devices/features/piezoinertialmotor/movevelocitydevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace InertialMoveIds = Protocol::Qel::HostControllerProtocol::CommandIds;

MoveVelocityDeviceFeature::MoveVelocityDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoInertialMotorStatusSetter* statusSetter,
       IIsConnectedProductSet* connectedProduct, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : PiezoInertialMotorMoveDeviceFeature(requiredFirmwareVersion, InertialMoveIds::HCMSG_PZMOT_MOVE_COMPLETED, statusSetter,
                                          connectedProduct, std::move(command)) {}

// Connection is tested first, then the stage. The direction is cast to the header's second byte
// without a check, so success means only that the command was sent, not that the channel is
// moving.
ResultCode MoveVelocityDeviceFeature::MoveVelocity(
    Protocol::Qel::HostControllerProtocol::VelocityMoveDirection direction) {
    if (const ResultCode ready = ReadyToMoveBoundFirst(); ready != ResultCode::Success) {
        return ready;
    }
    // No wait: the move runs until it is stopped.
    return SendHeaderAndAwaitCompletion(InertialMoveIds::HCMSG_PZMOT_MOVE_VELOCITY, static_cast<std::byte>(direction),
                                        std::chrono::milliseconds{0});
}

// Calls DeviceFeature by name to pass over the move base classes. Without this override the
// feature would be back in line for the completed message it is registered under, which belongs to
// another move's wait.
bool MoveVelocityDeviceFeature::ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) {
    return DeviceFeature::ProcessQelMessage(messageId, packet);
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
