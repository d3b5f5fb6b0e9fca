/*
 * Describes the solenoid's on/off state to the parameter engine as a value carried in the message
 * header. Requests, replies and change notices then run through the engine's common path.
 */
#include "devices/features/solenoid/solenoidstatedevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

ParameterFeatureDescriptor SolenoidStateDeviceFeature::Descriptor() {
    // No settings are listed, so the state is reached through the Get and Set calls and not by a
    // setting key.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_SOL_STATE,
        .requestId = Ids::HCMSG_MOT_REQ_SOL_STATE,
        .getId = Ids::HCMSG_MOT_GET_SOL_STATE,
        .getMessageName = "HCMSG_MOT_GET_SOL_STATE",
        .notificationId = ZORV_NotificationId_SolenoidStateChanged,
        .withChannelWord = false,
        .headerValue = HeaderValueForm{.parameterByte = 2},
    };
}

SolenoidStateDeviceFeature::SolenoidStateDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
