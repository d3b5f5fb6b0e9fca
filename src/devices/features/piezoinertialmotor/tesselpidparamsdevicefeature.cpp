/*
 * Supplies the base class with a description that has no settings, so the PID values are set as a
 * whole record through SetDcPidParams.
 */
#include "devices/features/piezoinertialmotor/tesselpidparamsdevicefeature.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

ParameterFeatureDescriptor TesselPidParamsDeviceFeature::Descriptor() {
    // Neither a root name nor settings are added, so the description is returned just as it is
    // built.
    return SubmessageDescriptor(0x36, "SUBMSG_PZMOT_TESSELPIDPARAMS",
                                ZORV_NotificationId_PiezoInertialMotorTesselPidParamsChanged);
}

TesselPidParamsDeviceFeature::TesselPidParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
