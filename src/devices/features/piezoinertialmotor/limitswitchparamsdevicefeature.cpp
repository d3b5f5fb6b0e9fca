/*
 * Reads and writes the limit switch record of one channel through the base class, and screens each
 * record for modes an inertial channel cannot take before it is sent.
 */
#include "devices/features/piezoinertialmotor/limitswitchparamsdevicefeature.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

ParameterFeatureDescriptor LimitSwitchParamsDeviceFeature::Descriptor() {
    return SubmessageDescriptor(0x0B, "SUBMSG_PZMOT_GET_LIMSWITCHPARAMS", ZORV_NotificationId_LimitSwitchParamsChanged);
}

LimitSwitchParamsDeviceFeature::LimitSwitchParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

// Tests the forward mode, then the reverse one, and stops at the first refusal: with forward 1 and
// reverse 128 the first passes and the second refuses the whole record. Other values pass
// unchecked.
ResultCode LimitSwitchParamsDeviceFeature::CheckBeforeSend(ParamsIndex, std::span<const std::byte> record) {
    const ZORV_PZIM_LimitSwitchParams params = FromBytes(record);
    // The controller cannot take these two modes on an inertial channel.
    for (const ZORV_HardLimitOperatingMode mode : {params.forwardHardLimit, params.reverseHardLimit}) {
        if (mode == 6 || mode == 128) {
            return ResultCode::InvalidArgument;
        }
    }
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
