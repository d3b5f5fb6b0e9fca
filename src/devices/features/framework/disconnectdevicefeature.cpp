/*
 * Sends a single header message, with both parameter bytes zero, through the command object that
 * the base class binds to the stream.
 */
#include "devices/features/framework/disconnectdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

DisconnectDeviceFeature::DisconnectDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(requiredFirmwareVersion, {}, command), command_(std::move(command)) {}

ResultCode DisconnectDeviceFeature::Disconnect() {
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    return command_->SendHeaderMessage(Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_HW_DISCONNECT,
                                       std::byte{0}, std::byte{0});
}

}  // namespace Corvelin::MotionControl::Devices::Features
