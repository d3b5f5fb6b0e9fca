/*
 * Describes the interlock mode to the parameter engine as a value carried in the message header,
 * with its three message ids and its notification. The engine does the reading, writing and
 * caching.
 */
#include "devices/features/solenoid/solenoidinterlockmodedevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

ParameterFeatureDescriptor SolenoidInterlockModeDeviceFeature::Descriptor() {
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_SOL_INTERLOCKMODE,
        .requestId = Ids::HCMSG_MOT_REQ_SOL_INTERLOCKMODE,
        .getId = Ids::HCMSG_MOT_GET_SOL_INTERLOCKMODE,
        .getMessageName = "HCMSG_MOT_GET_SOL_INTERLOCKMODE",
        .notificationId = ZORV_NotificationId_SolenoidInterlockModeChanged,
        .withChannelWord = false,
        .headerValue = HeaderValueForm{.parameterByte = 2},
    };
}

// Descriptor is static, so it can be called here while the base is still being built.
SolenoidInterlockModeDeviceFeature::SolenoidInterlockModeDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
