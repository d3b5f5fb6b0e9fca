/*
 * Ties the general move record to its set, request and get messages and exposes its backlash
 * distance as a setting. The constructor passes this description to the base class, which does the
 * reading and writing.
 */
#include "devices/features/motion/generalmoveparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

// Shares the move group with other features such as the bow index, so setting names must stay
// unique across them. The distance is read as a signed 32-bit field, which leaves room for
// negative values.
ParameterFeatureDescriptor GeneralMoveParamsDeviceFeature::Descriptor() {
    using R = ZORV_GeneralMoveParams;
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_GENMOVEPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_GENMOVEPARAMS,
        .getId = Ids::HCMSG_MOT_GET_GENMOVEPARAMS,
        .getMessageName = "HCMSG_MOT_GET_GENMOVEPARAMS",
        .notificationId = ZORV_NotificationId_GeneralMoveParamsChanged,
        .rootName = Settings::CommonNames::Group_Move,
        .rootDisplayName = Settings::CommonDisplayNames::Group_Move,
        .settings =
            {
                {MotionSettings::Distance(0, "backlashDistance", "Backlash Distance"),
                 RecordField::Of<std::int32_t>(offsetof(R, backlashDistance))},
            },
        .updateOrder = {},  // key order
    };
}

GeneralMoveParamsDeviceFeature::GeneralMoveParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
