#include "devices/features/motion/movestopdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

}  // namespace

MoveStopDeviceFeature::MoveStopDeviceFeature(FirmwareVersion requiredFirmwareVersion, IStatusSetter* statusSetter,
                                             std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                             ICalibrationDeviceFeature* calibration)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(CommandIds::HCMSG_MOT_MOVE_STOPPED, 0)}, command),
      command_(std::move(command)),
      completion_("HCMSG_MOT_MOVE_STOPPED", statusSetter, calibration) {}

bool MoveStopDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& packet) {
    return completion_.Process(packet, command_.get(), *this);
}

ResultCode MoveStopDeviceFeature::MoveStop(MoveStopMode mode, std::chrono::milliseconds maxWait) {
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    return command_->SendHeaderMessageAndWaitForResponse(CommandIds::HCMSG_MOT_MOVE_STOP, static_cast<std::byte>(mode),
                                                         maxWait, *this);
}

}  // namespace Corvelin::MotionControl::Devices::Features
