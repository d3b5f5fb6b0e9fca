/*
 * Sends the caller's parameter record for a synchronised move as one message, and refuses with
 * NotInitialized until the command is ready.
 */
#include "devices/features/motion/movesyncparamsdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

MoveSyncParamsDeviceFeature::MoveSyncParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion), {}, command), command_(std::move(command)) {}

ResultCode MoveSyncParamsDeviceFeature::SetMoveSyncParams(const ZORV_MoveSyncParams& params) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // The record's own bytes are the payload, so its layout in memory is the message format: a
    // reordered or resized field changes what the controller receives.
    return command_->SendExtendedMessage(
        Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_SET_MOVESYNCPARAMS,
        reinterpret_cast<const std::byte*>(&params), sizeof(params), false);
}

}  // namespace Corvelin::MotionControl::Devices::Features
