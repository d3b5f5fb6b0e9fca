/*
 * Sends a jog and waits for its completion through the base class, which handles the incoming
 * message and its status block. Only the choice of messages and the direction byte are decided
 * here.
 */
#include "devices/features/motion/movejogdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

}  // namespace

MoveJogDeviceFeature::MoveJogDeviceFeature(FirmwareVersion requiredFirmwareVersion, IStatusSetter* statusSetter,
                                           IIsConnectedProductSet* connectedProduct,
                                           std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                           ICalibrationDeviceFeature* calibration)
    : MoveCompletionDeviceFeature(requiredFirmwareVersion, CommandIds::HCMSG_MOT_MOVE_COMPLETED, statusSetter,
                                  connectedProduct, calibration, std::move(command)) {}

ResultCode MoveJogDeviceFeature::MoveJog(Protocol::Qel::HostControllerProtocol::JogMoveDirection direction,
                                         std::chrono::milliseconds maxWait) {
    // Checked first so that a missing stage or command is reported before anything is sent.
    if (const ResultCode ready = ReadyToMove(); ready != ResultCode::Success) {
        return ready;
    }
    // The direction travels in the header's second parameter byte, so its enumerator values are
    // the wire values; renumbering them would change what the controller receives.
    return SendHeaderAndAwaitCompletion(CommandIds::HCMSG_MOT_MOVE_JOG, static_cast<std::byte>(direction), maxWait);
}

}  // namespace Corvelin::MotionControl::Devices::Features
