/*
 * Sets up the home parameters feature with a descriptor that names its sub-message, request and
 * change notification, leaving the request and caching work to the base class.
 */
#include "devices/features/piezoinertialmotor/homeparamsdevicefeature.h"

#include <cstdint>
#include <utility>

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace {

constexpr std::uint16_t InertialHomeSubmessageId = 0x0F;

}  // namespace

ParameterFeatureDescriptor HomeParamsDeviceFeature::Descriptor() {
    // Returned as built, with no rows added to its settings, so the record is reached through
    // GetHomeParams as a whole.
    return SubmessageDescriptor(InertialHomeSubmessageId, "SUBMSG_PZMOT_GET_HOMEPARAMS",
                                ZORV_NotificationId_HomeParamsChanged);
}

HomeParamsDeviceFeature::HomeParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                 std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
