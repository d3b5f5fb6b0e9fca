/*
 * Common base of the channel's move features: it fixes the inertial motor's choices for the
 * general move-completion feature.
 */
#include "devices/features/piezoinertialmotor/piezoinertialmotormovedevicefeature.h"

#include <utility>

#include "zorv_qv_native_inertial.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// Each derived move picks the message that ends its wait. The status size comes from
// ZORV_PZIM_Status, so it follows any change to that record.
PiezoInertialMotorMoveDeviceFeature::PiezoInertialMotorMoveDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::uint16_t completionMessageId,
    IPiezoInertialMotorStatusSetter* statusSetter, IIsConnectedProductSet* connectedProduct,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : MoveCompletionDeviceFeature(requiredFirmwareVersion, completionMessageId, statusSetter, connectedProduct,
                                  std::move(command),
                                  Form{.statusSize = sizeof(ZORV_PZIM_Status), .nullStageQuerySkipsCheck = true}) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
