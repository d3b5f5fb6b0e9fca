/*
 * Reads the channel's position as one signed 32-bit value. The constructor supplies the
 * sub-message number, request name and notification, and the getter leaves the rest to GetValue.
 */
#include "devices/features/piezoinertialmotor/currentpositiondevicefeature.h"

#include <utility>

#include "zorv_qv_native_inertial.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

CurrentPositionDeviceFeature::CurrentPositionDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : SubmessageValueDeviceFeature(std::move(requiredFirmwareVersion), std::move(command), 0x40,
                                   "Get_PZMOT_CURRENTPOS",
                                   ZORV_NotificationId_PiezoInertialMotorCurrentPositionChanged) {}

// The value type must match the base's template argument, which is signed so that positions below
// zero keep their sign.
ResultCode CurrentPositionDeviceFeature::GetCurrentPosition(std::int32_t* value, std::chrono::milliseconds wait) {
    return GetValue(value, wait);
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
