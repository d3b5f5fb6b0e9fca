/*
 * Starts a move to the position the controller already holds and waits for the move-completed
 * message. The command id is that of a normal absolute move, but no target goes with it, so there
 * is nothing to convert before sending. The calibration is passed on only for the base's handling
 * of the completion.
 */
#include "devices/features/motion/moveabsolutetoprogrammedpositiondevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

}  // namespace

// Here command comes before calibration, the reverse of the base's order.
MoveAbsoluteToProgrammedPositionDeviceFeature::MoveAbsoluteToProgrammedPositionDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, IStatusSetter* statusSetter, IIsConnectedProductSet* connectedProduct,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command, ICalibrationDeviceFeature* calibration)
    : MoveCompletionDeviceFeature(requiredFirmwareVersion, CommandIds::HCMSG_MOT_MOVE_COMPLETED, statusSetter,
                                  connectedProduct, calibration, std::move(command)) {}

ResultCode MoveAbsoluteToProgrammedPositionDeviceFeature::MoveAbsoluteToProgrammedPosition(
    std::chrono::milliseconds maxWait) {
    if (const ResultCode ready = ReadyToMove(); ready != ResultCode::Success) {
        return ready;
    }
    return SendHeaderAndAwaitCompletion(CommandIds::HCMSG_MOT_MOVE_ABSOLUTE, std::byte{0}, maxWait);
}

}  // namespace Corvelin::MotionControl::Devices::Features
