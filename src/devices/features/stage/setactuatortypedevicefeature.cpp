/*
 * Passes a 16-bit actuator type to the controller as a single header message, and answers
 * NotInitialized while the command object is not ready.
 */
#include "devices/features/stage/setactuatortypedevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

// The base class is constructed before command_, so it takes its copy of the pointer before the
// member moves it away.
SetActuatorTypeDeviceFeature::SetActuatorTypeDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion), {}, command), command_(std::move(command)) {}

ResultCode SetActuatorTypeDeviceFeature::SetActuatorType(std::uint16_t actuatorType) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // A type of 0x1234 goes out as 0x34, then 0x12.
    return command_->SendHeaderMessage(Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_SET_ACTUATORTYPE,
                                       static_cast<std::byte>(actuatorType & 0xFFU),
                                       static_cast<std::byte>(actuatorType >> 8U));
}

}  // namespace Corvelin::MotionControl::Devices::Features
