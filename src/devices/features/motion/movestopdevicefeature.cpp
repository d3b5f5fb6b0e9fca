/*
 * Sends a stop to a motor channel and waits, through its base class, for the message that ends it.
 * The constructor settles which message completes the wait, and MoveStop supplies the command id
 * and the mode byte.
 */
#include "devices/features/motion/movestopdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

}  // namespace

// This class has no fields of its own: the command goes to the base, and MoveStop sends through
// it.
MoveStopDeviceFeature::MoveStopDeviceFeature(FirmwareVersion requiredFirmwareVersion, IStatusSetter* statusSetter,
                                             std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                             ICalibrationDeviceFeature* calibration)
    : MoveCompletionDeviceFeature(requiredFirmwareVersion, CommandIds::HCMSG_MOT_MOVE_STOPPED, statusSetter,
                                  nullptr, calibration, std::move(command)) {}

ResultCode MoveStopDeviceFeature::MoveStop(MoveStopMode mode, std::chrono::milliseconds maxWait) {
    // A stop needs no stage: it is sent whatever the stage query says.
    return SendHeaderAndAwaitCompletion(CommandIds::HCMSG_MOT_MOVE_STOP, static_cast<std::byte>(mode), maxWait);
}

}  // namespace Corvelin::MotionControl::Devices::Features
