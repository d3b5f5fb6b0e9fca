/*
 * Sends the home message and blocks until the homed message of the own channel arrives. MoveHome
 * passes this feature to the command, and ProcessQelMessage, by returning true, ends that wait. No
 * status is stored, since the homed message is checked only for its length and channel.
 */
#include "devices/features/motion/movehomedevicefeature.h"

#include <string>
#include <utility>

#include "devices/features/stage/iisconnectedproductset.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

constexpr std::size_t HomedPacketLength = 6;

}  // namespace

MoveHomeDeviceFeature::MoveHomeDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                             IIsConnectedProductSet* connectedProduct,
                                             std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(CommandIds::HCMSG_MOT_MOVE_HOMED, 0)}, command),
      connectedProduct_(connectedProduct),
      command_(std::move(command)) {
    // Without this, a home interrupted by a stop would wait for a homed message until maxWait ran
    // out.
    EndWaitsWhenChannelStops();
}

bool MoveHomeDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& packet) {
    if (packet.size() != HomedPacketLength) {
        LogUnexpectedSize(CommandIds::HCMSG_MOT_MOVE_HOMED, packet.size(), HomedPacketLength);
        // Refusing the packet leaves a pending home waiting.
        return false;
    }
    return command_ && command_->CheckChannel(packet);
}

ResultCode MoveHomeDeviceFeature::MoveHome(std::chrono::milliseconds maxWait) {
    // The stage is checked before the command, so with both missing the caller gets
    // ConnectedProductNotSet.
    if (connectedProduct_ == nullptr || !connectedProduct_->IsConnectedProductSet()) {
        return ResultCode::ConnectedProductNotSet;
    }
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    return command_->SendHeaderMessageAndWaitForResponse(CommandIds::HCMSG_MOT_MOVE_HOME, std::byte{0}, maxWait,
                                                         *this);
}

}  // namespace Corvelin::MotionControl::Devices::Features
