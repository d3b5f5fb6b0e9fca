/*
 * Translates the requested mode into one of two header-only messages, resume or suspend, and sends
 * it through the command given at construction.
 */
#include "devices/features/motion/endofmovemessagesdevicefeature.h"

#include <cstdint>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

}  // namespace

// The base receives the pointer first and the member takes it by move afterwards; bases are
// initialised before members, so the base never sees an emptied pointer.
EndOfMoveMessagesDeviceFeature::EndOfMoveMessagesDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(requiredFirmwareVersion, {}, command), command_(std::move(command)) {}

ResultCode EndOfMoveMessagesDeviceFeature::SetEndOfMoveMessagesMode(ZORV_EndOfMoveMessagesMode mode) {
    std::uint16_t messageId = 0;
    switch (mode) {
        case ZORV_EndOfMoveMessagesMode_Enabled:
            messageId = CommandIds::HCMSG_MOT_RESUME_ENDOFMOVEMSGS;
            break;
        case ZORV_EndOfMoveMessagesMode_Disabled:
            messageId = CommandIds::HCMSG_MOT_SUSPEND_ENDOFMOVEMSGS;
            break;
        default:
            return ResultCode::InvalidArgument;
    }
    // Checked after the mode, so an unknown mode answers InvalidArgument even without a command.
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    return command_->SendHeaderMessage(messageId, std::byte{0});
}

}  // namespace Corvelin::MotionControl::Devices::Features
