/*
 * Supplies the message and notification ids with which the generic ParameterFeature reads and
 * writes the indicator modes.
 */
#include "devices/features/io/avmodesdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

// The ids must belong together, since the reply to requestId arrives under getId. No settings are
// listed, so none are described.
ParameterFeatureDescriptor AvModesDeviceFeature::Descriptor() {
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_AVMODES,
        .requestId = Ids::HCMSG_MOT_REQ_AVMODES,
        .getId = Ids::HCMSG_MOT_GET_AVMODES,
        .getMessageName = "HCMSG_MOT_GET_AVMODES",
        .notificationId = ZORV_NotificationId_AvModesChanged,
    };
}

// Descriptor is static and can therefore be called before the base class exists.
AvModesDeviceFeature::AvModesDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                           std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
