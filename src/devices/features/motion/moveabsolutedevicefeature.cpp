/*
 * Moves a stage to an absolute position and waits for the controller's move-completed message.
 * MoveAbsolute checks that a move is possible, converts the target if a calibration is active, and
 * only then sends it. The base class does the sending, the waiting and the handling of the
 * completion message.
 */
#include "devices/features/motion/moveabsolutedevicefeature.h"

#include <utility>

#include "devices/features/stage/icalibrationdevicefeature.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

}  // namespace

// The calibration goes to two places: the base needs it for the position reported on completion,
// and calibration_ serves the target on the way out.
MoveAbsoluteDeviceFeature::MoveAbsoluteDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                     IStatusSetter* statusSetter,
                                                     IIsConnectedProductSet* connectedProduct,
                                                     ICalibrationDeviceFeature* calibration,
                                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : MoveCompletionDeviceFeature(requiredFirmwareVersion, CommandIds::HCMSG_MOT_MOVE_COMPLETED, statusSetter,
                                  connectedProduct, calibration, std::move(command)),
      calibration_(calibration) {}

ResultCode MoveAbsoluteDeviceFeature::MoveAbsolute(std::int32_t position, std::chrono::milliseconds maxWait) {
    if (const ResultCode ready = ReadyToMove(); ready != ResultCode::Success) {
        return ready;
    }
    std::int32_t target = position;
    // With no calibration, or an inactive one, the position is sent as given.
    if (calibration_ != nullptr && calibration_->IsActive()) {
        // A target the calibration cannot place is not sent at all: moving to
        // the uncorrected position would put the stage somewhere else.
        if (const ResultCode converted = calibration_->ToCalibratedValue(position, &target);
            converted != ResultCode::Success) {
            return converted;
        }
    }
    return SendValueAndAwaitCompletion(CommandIds::HCMSG_MOT_MOVE_ABSOLUTE, target, maxWait);
}

}  // namespace Corvelin::MotionControl::Devices::Features
