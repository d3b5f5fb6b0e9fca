/*
 * Sends a single jog command in a given direction and waits for the move-completed message; the
 * step itself comes from the channel's jog parameters, not from this call.
 */
#include "devices/features/piezoinertialmotor/movejogdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace InertialMoveIds = Protocol::Qel::HostControllerProtocol::CommandIds;

MoveJogDeviceFeature::MoveJogDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoInertialMotorStatusSetter* statusSetter,
       IIsConnectedProductSet* connectedProduct, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : PiezoInertialMotorMoveDeviceFeature(requiredFirmwareVersion, InertialMoveIds::HCMSG_PZMOT_MOVE_COMPLETED, statusSetter,
                                          connectedProduct, std::move(command)) {}

// The direction travels as the header's second byte, so forward goes out as 1 and reverse as 2;
// other values are cast and sent unchecked. The stage is tested first, and a missing connection
// shows up only when the send fails.
ResultCode MoveJogDeviceFeature::MoveJog(Protocol::Qel::HostControllerProtocol::JogMoveDirection direction,
                                         std::chrono::milliseconds maxWait) {
    if (const ResultCode stage = StageSet(); stage != ResultCode::Success) {
        return stage;
    }
    return SendHeaderAndAwaitCompletion(InertialMoveIds::HCMSG_PZMOT_MOVE_JOG, static_cast<std::byte>(direction),
                                        maxWait);
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
