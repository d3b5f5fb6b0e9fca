/*
 * Sends one header-only message that carries the controller's own address as its first parameter
 * and 0 as its second.
 */
#include "devices/features/framework/noflashprogrammingdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

NoFlashProgrammingDeviceFeature::NoFlashProgrammingDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(requiredFirmwareVersion, {}, command), command_(std::move(command)) {}

ResultCode NoFlashProgrammingDeviceFeature::SendNoFlashProgramming() {
    std::byte address{0};
    // The null test must come first, as the address is asked of the command itself. Without an
    // address nothing is sent.
    if (!command_ || !command_->GetRemoteAddress(address)) {
        return ResultCode::NotInitialized;
    }
    return command_->SendHeaderMessage(
        Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_HW_NO_FLASH_PROGRAMMING, address, std::byte{0});
}

}  // namespace Corvelin::MotionControl::Devices::Features
