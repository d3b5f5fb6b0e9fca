/*
 * Moves the channel by a distance, either one given by the caller or the one programmed in the
 * controller, and waits for the move-completed message in both cases.
 */
#include "devices/features/piezoinertialmotor/moverelativedevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace InertialMoveIds = Protocol::Qel::HostControllerProtocol::CommandIds;

MoveRelativeDeviceFeature::MoveRelativeDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoInertialMotorStatusSetter* statusSetter,
       IIsConnectedProductSet* connectedProduct, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : PiezoInertialMotorMoveDeviceFeature(requiredFirmwareVersion, InertialMoveIds::HCMSG_PZMOT_MOVE_COMPLETED, statusSetter,
                                          connectedProduct, std::move(command)) {}

// The signed distance goes out unchanged, with no range check here. Connection is tested before
// stage, as in MoveAbsolute.
ResultCode MoveRelativeDeviceFeature::MoveRelative(std::int32_t distance, std::chrono::milliseconds maxWait) {
    if (const ResultCode ready = ReadyToMoveBoundFirst(); ready != ResultCode::Success) {
        return ready;
    }
    return SendValueAndAwaitCompletion(InertialMoveIds::HCMSG_PZMOT_MOVE_RELATIVE, distance, maxWait);
}

// Same message id as MoveRelative, but sent as a header with no distance, so the controller uses
// its programmed one. Unlike the programmed absolute move, it tests the connection before the
// stage.
ResultCode MoveRelativeDeviceFeature::MoveRelativeByProgrammedDistance(std::chrono::milliseconds maxWait) {
    if (const ResultCode ready = ReadyToMoveBoundFirst(); ready != ResultCode::Success) {
        return ready;
    }
    return SendHeaderAndAwaitCompletion(InertialMoveIds::HCMSG_PZMOT_MOVE_RELATIVE, std::byte{0}, maxWait);
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
