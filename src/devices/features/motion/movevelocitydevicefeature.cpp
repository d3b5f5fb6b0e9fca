/*
 * Starts a continuous move with a single header message that carries the direction as a byte. The
 * stage is checked before the command, so a caller lacking both gets ConnectedProductNotSet.
 */
#include "devices/features/motion/movevelocitydevicefeature.h"

#include <utility>

#include "devices/features/stage/iisconnectedproductset.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

}  // namespace

MoveVelocityDeviceFeature::MoveVelocityDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                     IIsConnectedProductSet* connectedProduct,
                                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(requiredFirmwareVersion, {}, command),
      connectedProduct_(connectedProduct),
      command_(std::move(command)) {}

ResultCode MoveVelocityDeviceFeature::MoveVelocity(
    Protocol::Qel::HostControllerProtocol::VelocityMoveDirection direction) {
    // Asked on every call, so a change of stage after construction counts at once. The null test
    // must come first, as it guards the call behind it.
    if (connectedProduct_ == nullptr || !connectedProduct_->IsConnectedProductSet()) {
        return ResultCode::ConnectedProductNotSet;
    }
    // Tests only that a command object exists; its readiness shows in the code the send returns.
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    return command_->SendHeaderMessage(CommandIds::HCMSG_MOT_MOVE_VELOCITY, static_cast<std::byte>(direction));
}

}  // namespace Corvelin::MotionControl::Devices::Features
