/*
 * Describes the preset absolute position as data: its message ids, its notification and its one
 * setting. The constructor hands this description to ParameterFeature, which does the reading,
 * writing and storing, so there is no protocol code here.
 */
#include "devices/features/motion/moveabsoluteparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

// The set, request and get ids have to belong to the same record as R, since the base works from
// this table alone.
ParameterFeatureDescriptor MoveAbsoluteParamsDeviceFeature::Descriptor() {
    using R = ZORV_MoveAbsoluteParams;
    // Designated initializers have to follow the order in which the descriptor declares its
    // members, so a new entry cannot go just anywhere.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_MOVEABSPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_MOVEABSPARAMS,
        .getId = Ids::HCMSG_MOT_GET_MOVEABSPARAMS,
        .getMessageName = "HCMSG_MOT_GET_MOVEABSPARAMS",
        .notificationId = ZORV_NotificationId_MoveAbsoluteParamsChanged,
        .rootName = Settings::CommonNames::Group_Move,
        .rootDisplayName = Settings::CommonDisplayNames::Group_Move,
        .settings =
            {
                {MotionSettings::Distance(0, "presetAbsolutePosition", "Preset Absolute Position"),
                 RecordField::Of<std::int32_t>(offsetof(R, position))},
            },
        .updateOrder = {},  // key order
    };
}

MoveAbsoluteParamsDeviceFeature::MoveAbsoluteParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
