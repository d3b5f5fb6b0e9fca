/*
 * Reads one unsigned 32-bit conversion factor through the shared sub-message value class. The
 * constructor fixes the sub-message number, request name and notification, and both the getter and
 * the load step go through GetValue.
 */
#include "devices/features/piezoinertialmotor/conversionfactorsdevicefeature.h"

#include <utility>

#include "zorv_qv_native_inertial.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

ConversionFactorsDeviceFeature::ConversionFactorsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : SubmessageValueDeviceFeature(std::move(requiredFirmwareVersion), std::move(command), 0x03,
                                   "SUBGMSG_PZMOT_GET_CONVFACTORS",
                                   ZORV_NotificationId_PiezoInertialMotorConversionFactorsChanged) {}

ResultCode ConversionFactorsDeviceFeature::GetConversionFactors(std::uint32_t* value,
                                                                std::chrono::milliseconds wait) {
    return GetValue(value, wait);
}

// Takes the same route as the getter but gives no destination, as a load has no caller to hand the
// number to.
ResultCode ConversionFactorsDeviceFeature::LoadParams(std::chrono::milliseconds wait) {
    return GetValue(nullptr, wait);
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
