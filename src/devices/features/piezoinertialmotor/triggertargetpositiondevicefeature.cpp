/*
 * Ties the read-only trigger target position to its sub-message and its change notification. The
 * constructor only hands these constants to the value-feature base, which answers the header's Get
 * call through GetValue.
 */
#include "devices/features/piezoinertialmotor/triggertargetpositiondevicefeature.h"

#include <utility>

#include "zorv_qv_native_inertial.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

TriggerTargetPositionDeviceFeature::TriggerTargetPositionDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : SubmessageValueDeviceFeature(std::move(requiredFirmwareVersion), std::move(command), 0x3D, "Get_PZMOT_TPOS",
                                   ZORV_NotificationId_PiezoInertialMotorTriggerTargetPositionChanged) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
