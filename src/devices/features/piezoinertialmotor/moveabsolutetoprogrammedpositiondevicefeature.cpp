/*
 * Starts a move to the position already programmed in the controller and waits for the
 * move-completed message.
 */
#include "devices/features/piezoinertialmotor/moveabsolutetoprogrammedpositiondevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace InertialMoveIds = Protocol::Qel::HostControllerProtocol::CommandIds;

MoveAbsoluteToProgrammedPositionDeviceFeature::MoveAbsoluteToProgrammedPositionDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoInertialMotorStatusSetter* statusSetter,
       IIsConnectedProductSet* connectedProduct, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : PiezoInertialMotorMoveDeviceFeature(requiredFirmwareVersion, InertialMoveIds::HCMSG_PZMOT_MOVE_COMPLETED, statusSetter,
                                          connectedProduct, std::move(command)) {}

// Uses the same message id as MoveAbsolute, but as a header without a position, which is what
// selects the programmed target. Only the stage is tested up front, so an unconnected channel
// without a stage reports 25 here, where MoveAbsolute reports 19.
ResultCode MoveAbsoluteToProgrammedPositionDeviceFeature::MoveAbsoluteToProgrammedPosition(
    std::chrono::milliseconds maxWait) {
    if (const ResultCode stage = StageSet(); stage != ResultCode::Success) {
        return stage;
    }
    return SendHeaderAndAwaitCompletion(InertialMoveIds::HCMSG_PZMOT_MOVE_ABSOLUTE, std::byte{0}, maxWait);
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
