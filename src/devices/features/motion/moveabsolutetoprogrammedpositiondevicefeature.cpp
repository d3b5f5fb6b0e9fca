#include "devices/features/motion/moveabsolutetoprogrammedpositiondevicefeature.h"

#include <utility>

#include "devices/features/stage/iisconnectedproductset.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

}  // namespace

MoveAbsoluteToProgrammedPositionDeviceFeature::MoveAbsoluteToProgrammedPositionDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, IStatusSetter* statusSetter, IIsConnectedProductSet* connectedProduct,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command, ICalibrationDeviceFeature* calibration)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(CommandIds::HCMSG_MOT_MOVE_COMPLETED, 0)}, command),
      connectedProduct_(connectedProduct),
      command_(std::move(command)),
      completion_("HCMSG_MOT_MOVE_COMPLETED", statusSetter, calibration) {}

bool MoveAbsoluteToProgrammedPositionDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/,
                                                                      const std::vector<std::byte>& packet) {
    return completion_.Process(packet, command_.get(), *this);
}

ResultCode MoveAbsoluteToProgrammedPositionDeviceFeature::MoveAbsoluteToProgrammedPosition(
    std::chrono::milliseconds maxWait) {
    if (connectedProduct_ == nullptr || !connectedProduct_->IsConnectedProductSet()) {
        return ResultCode::ConnectedProductNotSet;
    }
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    return command_->SendHeaderMessageAndWaitForResponse(CommandIds::HCMSG_MOT_MOVE_ABSOLUTE, std::byte{0}, maxWait,
                                                         *this);
}

}  // namespace Corvelin::MotionControl::Devices::Features
