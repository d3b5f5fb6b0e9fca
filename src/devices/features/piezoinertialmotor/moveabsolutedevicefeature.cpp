/*
 * Sends an absolute move with an explicit target and waits for the channel's move-completed
 * message, leaving the sending and waiting to the base class.
 */
#include "devices/features/piezoinertialmotor/moveabsolutedevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace InertialMoveIds = Protocol::Qel::HostControllerProtocol::CommandIds;

MoveAbsoluteDeviceFeature::MoveAbsoluteDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                     IPiezoInertialMotorStatusSetter* statusSetter,
                                                     IIsConnectedProductSet* connectedProduct,
                                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : PiezoInertialMotorMoveDeviceFeature(requiredFirmwareVersion, InertialMoveIds::HCMSG_PZMOT_MOVE_COMPLETED,
                                          statusSetter, connectedProduct, std::move(command)) {}

// The connection is tested before the stage, so an unconnected channel without a stage reports 19,
// not 25. The position is not range checked here. A result of 4 only ends the wait: this method
// sends no stop, so the channel may still be moving.
ResultCode MoveAbsoluteDeviceFeature::MoveAbsolute(std::int32_t position, std::chrono::milliseconds maxWait) {
    if (const ResultCode ready = ReadyToMoveBoundFirst(); ready != ResultCode::Success) {
        return ready;
    }
    return SendValueAndAwaitCompletion(InertialMoveIds::HCMSG_PZMOT_MOVE_ABSOLUTE, position, maxWait);
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
