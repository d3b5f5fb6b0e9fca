#include "devices/features/motion/movecompletiondevicefeature.h"

#include <utility>

#include "devices/features/stage/iisconnectedproductset.h"

namespace Corvelin::MotionControl::Devices::Features {

MoveCompletionDeviceFeature::MoveCompletionDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                         std::uint16_t completionMessageId,
                                                         IStatusSetter* statusSetter,
                                                         IIsConnectedProductSet* connectedProduct,
                                                         ICalibrationDeviceFeature* calibration,
                                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(completionMessageId, 0)}, command),
      connectedProduct_(connectedProduct),
      command_(std::move(command)),
      completion_(completionMessageId, statusSetter, calibration) {}

bool MoveCompletionDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/,
                                                    const std::vector<std::byte>& packet) {
    return completion_.Process(packet, command_.get(), *this);
}

ResultCode MoveCompletionDeviceFeature::ReadyToMove() const {
    if (connectedProduct_ == nullptr || !connectedProduct_->IsConnectedProductSet()) {
        return ResultCode::ConnectedProductNotSet;
    }
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    return ResultCode::Success;
}

ResultCode MoveCompletionDeviceFeature::SendHeaderAndAwaitCompletion(std::uint16_t messageId, std::byte param,
                                                                     std::chrono::milliseconds maxWait) {
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    return command_->SendHeaderMessageAndWaitForResponse(messageId, param, maxWait, *this);
}

ResultCode MoveCompletionDeviceFeature::SendValueAndAwaitCompletion(std::uint16_t messageId, std::int32_t value,
                                                                    std::chrono::milliseconds maxWait) {
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    std::vector<std::byte> data;
    byteUtilities_.AppendLittleEndianInt32(data, value);
    return command_->SendExtendedMessageAndWaitForResponse(messageId, data.data(),
                                                           static_cast<std::uint16_t>(data.size()), true, maxWait,
                                                           *this);
}

}  // namespace Corvelin::MotionControl::Devices::Features
