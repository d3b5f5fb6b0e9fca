#include "devices/features/motion/moverelativedevicefeature.h"

#include <utility>

#include "devices/features/stage/iisconnectedproductset.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

}  // namespace

MoveRelativeDeviceFeature::MoveRelativeDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                     IStatusSetter* statusSetter,
                                                     IIsConnectedProductSet* connectedProduct,
                                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                                     ICalibrationDeviceFeature* calibration)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(CommandIds::HCMSG_MOT_MOVE_COMPLETED, 0)}, command),
      connectedProduct_(connectedProduct),
      command_(std::move(command)),
      completion_("HCMSG_MOT_MOVE_COMPLETED", statusSetter, calibration) {}

bool MoveRelativeDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/,
                                                  const std::vector<std::byte>& packet) {
    return completion_.Process(packet, command_.get(), *this);
}

bool MoveRelativeDeviceFeature::IsConnectedProductSet() const {
    return connectedProduct_ != nullptr && connectedProduct_->IsConnectedProductSet();
}

ResultCode MoveRelativeDeviceFeature::MoveRelative(std::int32_t distance, std::chrono::milliseconds maxWait) {
    if (!IsConnectedProductSet()) {
        return ResultCode::ConnectedProductNotSet;
    }
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    std::vector<std::byte> data;
    byteUtilities_.AppendLittleEndianInt32(data, distance);
    return command_->SendExtendedMessageAndWaitForResponse(CommandIds::HCMSG_MOT_MOVE_RELATIVE, data.data(),
                                                           static_cast<std::uint16_t>(data.size()), true, maxWait,
                                                           *this);
}

ResultCode MoveRelativeDeviceFeature::MoveRelativeByProgrammedDistance(std::chrono::milliseconds maxWait) {
    if (!IsConnectedProductSet()) {
        return ResultCode::ConnectedProductNotSet;
    }
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    return command_->SendHeaderMessageAndWaitForResponse(CommandIds::HCMSG_MOT_MOVE_RELATIVE, std::byte{0}, maxWait,
                                                         *this);
}

}  // namespace Corvelin::MotionControl::Devices::Features
