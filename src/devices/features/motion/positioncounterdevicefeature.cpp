/*
 * Describes the position counter to the shared parameter engine by its set, request and reply
 * message ids and its notification.
 */
#include "devices/features/motion/positioncounterdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

ParameterFeatureDescriptor PositionCounterDeviceFeature::Descriptor() {
    // The root names, settings and update order are left at their defaults, because the record is
    // one bare value with no setting mapped to it.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_POSCOUNTER,
        .requestId = Ids::HCMSG_MOT_REQ_POSCOUNTER,
        .getId = Ids::HCMSG_MOT_GET_POSCOUNTER,
        .getMessageName = "HCMSG_MOT_GET_POSCOUNTER",
        .notificationId = ZORV_NotificationId_PositionCounterChanged,
    };
}

// Descriptor is static, so calling it before the base exists touches no unfinished object.
PositionCounterDeviceFeature::PositionCounterDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
