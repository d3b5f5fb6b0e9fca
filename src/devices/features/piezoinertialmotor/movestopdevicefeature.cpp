/*
 * Stops the channel and waits for the controller to report the stop.
 */
#include "devices/features/piezoinertialmotor/movestopdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace InertialMoveIds = Protocol::Qel::HostControllerProtocol::CommandIds;

// Completion is tied to the stopped message, where the other moves use the completed one; with
// that id the wait would be listening for the wrong message.
MoveStopDeviceFeature::MoveStopDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoInertialMotorStatusSetter* statusSetter,
       IIsConnectedProductSet* connectedProduct, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : PiezoInertialMotorMoveDeviceFeature(requiredFirmwareVersion, InertialMoveIds::HCMSG_PZMOT_MOVE_STOPPED, statusSetter,
                                          connectedProduct, std::move(command)) {}

// There is no stage test on purpose: adding one would refuse the stop on a channel without a
// stage.
ResultCode MoveStopDeviceFeature::MoveStop(MoveStopMode /*mode*/, std::chrono::milliseconds maxWait) {
    // The controller has one way to stop; the mode is the shared interface's.
    return SendHeaderAndAwaitCompletion(InertialMoveIds::HCMSG_PZMOT_MOVE_STOP, std::byte{0}, maxWait);
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
