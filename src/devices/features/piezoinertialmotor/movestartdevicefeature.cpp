/*
 * Moves the channel to its programmed position with the move-start message, and waits for the
 * move-completed message.
 */
#include "devices/features/piezoinertialmotor/movestartdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace InertialMoveIds = Protocol::Qel::HostControllerProtocol::CommandIds;

MoveStartDeviceFeature::MoveStartDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoInertialMotorStatusSetter* statusSetter,
       IIsConnectedProductSet* connectedProduct, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : PiezoInertialMotorMoveDeviceFeature(requiredFirmwareVersion, InertialMoveIds::HCMSG_PZMOT_MOVE_COMPLETED, statusSetter,
                                          connectedProduct, std::move(command)) {}

// Offers the same call as MoveAbsoluteToProgrammedPositionDeviceFeature but sends another message,
// HCMSG_PZMOT_MOVE_START, with second parameter 1 instead of 0. Without a stage it returns before
// anything is sent.
ResultCode MoveStartDeviceFeature::MoveAbsoluteToProgrammedPosition(std::chrono::milliseconds maxWait) {
    if (const ResultCode stage = StageSet(); stage != ResultCode::Success) {
        return stage;
    }
    return SendHeaderAndAwaitCompletion(InertialMoveIds::HCMSG_PZMOT_MOVE_START, std::byte{1}, maxWait);
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
