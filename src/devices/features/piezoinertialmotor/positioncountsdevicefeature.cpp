/*
 * Defines the position counters block as a plain descriptor with no settings, leaving requests,
 * sets, caching and notification to ParameterFeature.
 */
#include "devices/features/piezoinertialmotor/positioncountsdevicefeature.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The channel word keeps its default of true, so replies are tested for the channel.
ParameterFeatureDescriptor PositionCountsDeviceFeature::Descriptor() {
    return SubmessageDescriptor(0x05, "Get_PZMOT_POSITIONCOUNTS", ZORV_NotificationId_PositionCounterChanged);
}

PositionCountsDeviceFeature::PositionCountsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
