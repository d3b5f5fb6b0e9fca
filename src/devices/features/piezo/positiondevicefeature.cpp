/*
 * Supplies the set, request and get messages and the notification with which the shared channel
 * value feature handles a piezo channel's position.
 */
#include "devices/features/piezo/positiondevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The order is that of the Messages fields: set, request, get, notification.
ChannelValueDeviceFeature::Messages PositionDeviceFeature::PositionMessages() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    return {Ids::HCMSG_PZ_SET_OUTPUTPOS, Ids::HCMSG_PZ_REQ_OUTPUTPOS, Ids::HCMSG_PZ_GET_OUTPUTPOS,
            ZORV_NotificationId_PositionChanged};
}

// PositionMessages() is static, so calling it before the base is constructed is valid.
PositionDeviceFeature::PositionDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                             std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ChannelValueDeviceFeature(std::move(requiredFirmwareVersion), PositionMessages(), std::move(command)) {}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
