/*
 * Turns a start or stop request into one header-only message on the shared command. The start
 * message is picked once, at construction, from the product's choice, so a later call only maps
 * the mode to an id and sends it. The feature does not remember which mode was set last.
 */
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

std::uint16_t StartMessageIdOf(StartUpdateMessagesCommand startCommand) {
    return startCommand == StartUpdateMessagesCommand::StartWybornUpdateMessages
               ? CommandIds::HCMSG_HW_START_WYBORN_UPDATEMSGS
               : CommandIds::HCMSG_HW_START_UPDATEMSGS;
}

}  // namespace

AutomaticStatusUpdatesDeviceFeature::AutomaticStatusUpdatesDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
    StartUpdateMessagesCommand startCommand)
    : DeviceFeature(requiredFirmwareVersion, {}, command),
      command_(std::move(command)),
      startMessageId_(StartMessageIdOf(startCommand)) {}

ResultCode AutomaticStatusUpdatesDeviceFeature::SetAutomaticStatusUpdateMode(AutomaticStatusUpdateMode mode) {
    std::uint16_t messageId = 0;
    switch (mode) {
        case AutomaticStatusUpdateMode::Start:
            messageId = startMessageId_;
            break;
        case AutomaticStatusUpdateMode::Stop:
            messageId = CommandIds::HCMSG_HW_STOP_UPDATEMSGS;
            break;
        // An enum class variable can hold any value of its underlying type, so 2, for example,
        // lands here, ahead of the null check and the send.
        default:
            return ResultCode::InvalidArgument;
    }
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    return command_->SendHeaderMessage(messageId, std::byte{0});
}

}  // namespace Corvelin::MotionControl::Devices::Features
