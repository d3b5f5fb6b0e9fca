/*
 * Sends one fixed header-only message through the shared command object and hands the command's
 * result straight back, keeping no state of its own.
 */
#include "devices/features/drive/yesflashprogrammingdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

// The base copies the pointer before the member moves it, since bases are initialised first.
YesFlashProgrammingDeviceFeature::YesFlashProgrammingDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion), {}, command), command_(std::move(command)) {}

ResultCode YesFlashProgrammingDeviceFeature::SendYesFlashProgramming() {
    // The command answers 19 itself while it is not bound.
    return command_->SendHeaderMessage(Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_HW_YES_FLASH_PROGRAMMING,
                                       std::byte{0}, std::byte{0});
}

}  // namespace Corvelin::MotionControl::Devices::Features
