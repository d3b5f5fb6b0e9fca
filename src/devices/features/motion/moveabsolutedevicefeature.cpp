#include "devices/features/motion/moveabsolutedevicefeature.h"

#include <utility>

#include "devices/features/stage/icalibrationdevicefeature.h"
#include "devices/features/stage/iisconnectedproductset.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

}  // namespace

MoveAbsoluteDeviceFeature::MoveAbsoluteDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                     IStatusSetter* statusSetter,
                                                     IIsConnectedProductSet* connectedProduct,
                                                     ICalibrationDeviceFeature* calibration,
                                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(CommandIds::HCMSG_MOT_MOVE_COMPLETED, 0)}, command),
      connectedProduct_(connectedProduct),
      calibration_(calibration),
      command_(std::move(command)),
      completion_("HCMSG_MOT_MOVE_COMPLETED", statusSetter, calibration) {}

bool MoveAbsoluteDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/,
                                                  const std::vector<std::byte>& packet) {
    return completion_.Process(packet, command_.get(), *this);
}

ResultCode MoveAbsoluteDeviceFeature::MoveAbsolute(std::int32_t position, std::chrono::milliseconds maxWait) {
    if (connectedProduct_ == nullptr || !connectedProduct_->IsConnectedProductSet()) {
        return ResultCode::ConnectedProductNotSet;
    }
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    std::int32_t target = position;
    if (calibration_ != nullptr && calibration_->IsActive()) {
        // A target the calibration cannot place is not sent at all: moving to
        // the uncorrected position would put the stage somewhere else.
        if (const ResultCode converted = calibration_->ToCalibratedValue(position, &target);
            converted != ResultCode::Success) {
            return converted;
        }
    }
    std::vector<std::byte> data;
    byteUtilities_.AppendLittleEndianInt32(data, target);
    return command_->SendExtendedMessageAndWaitForResponse(CommandIds::HCMSG_MOT_MOVE_ABSOLUTE, data.data(),
                                                           static_cast<std::uint16_t>(data.size()), true, maxWait,
                                                           *this);
}

}  // namespace Corvelin::MotionControl::Devices::Features
