/*
 * Describes the relative-move parameters to the generic ParameterFeature, which does the work. The
 * descriptor ties the set, request and get messages, the change notification and one setting, the
 * preset distance, to the parameter record.
 */
#include "devices/features/motion/moverelativeparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

// The offsetof binds the setting to the record's field, so its type must stay a 32-bit integer to
// match RecordField::Of.
ParameterFeatureDescriptor MoveRelativeParamsDeviceFeature::Descriptor() {
    using R = ZORV_MoveRelativeParams;
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_MOVERELPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_MOVERELPARAMS,
        .getId = Ids::HCMSG_MOT_GET_MOVERELPARAMS,
        .getMessageName = "HCMSG_MOT_GET_MOVERELPARAMS",
        .notificationId = ZORV_NotificationId_MoveRelativeParamsChanged,
        .rootName = Settings::CommonNames::Group_Move,
        .rootDisplayName = Settings::CommonDisplayNames::Group_Move,
        .settings =
            {
                {MotionSettings::Distance(0, "presetRelativeDistance", "Preset Relative Distance"),
                 RecordField::Of<std::int32_t>(offsetof(R, distance))},
            },
        .updateOrder = {},  // key order
    };
}

// Descriptor() runs while the base is still being constructed, so it must not depend on any state
// of the object.
MoveRelativeParamsDeviceFeature::MoveRelativeParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
