/*
 * Describes the homing record to the parameter framework: its message ids, its notification and
 * four settings with their places in the record. The constructor hands the table to the base
 * class, which handles the traffic, so changing a setting here means changing the table alone.
 */
#include "devices/features/motion/homeparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

// The two lists of choices use different numbers for the same words: Forward is 1 as a direction
// but 4 as a limit switch, and Reverse is 2 as a direction but 1 as a limit switch. Field widths
// and signs must match the record: the offset is signed, the velocity unsigned.
ParameterFeatureDescriptor HomeParamsDeviceFeature::Descriptor() {
    using R = ZORV_HomeParams;
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_HOMEPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_HOMEPARAMS,
        .getId = Ids::HCMSG_MOT_GET_HOMEPARAMS,
        .getMessageName = "HCMSG_MOT_GET_HOMEPARAMS",
        .notificationId = ZORV_NotificationId_HomeParamsChanged,
        .rootName = "home",
        .rootDisplayName = "Home",
        .settings =
            {
                {SettingDefinition::Integer(0, "direction", "Direction")
                     .WithDiscreteValues({{1, "Forward"}, {2, "Reverse"}}),
                 RecordField::Of<std::uint16_t>(offsetof(R, direction))},
                {SettingDefinition::Integer(1, "limitSwitch", "Limit Switch")
                     .WithDiscreteValues({{4, "Forward"}, {1, "Reverse"}}),
                 RecordField::Of<std::uint16_t>(offsetof(R, limitSwitch))},
                {MotionSettings::Distance(2, "offsetDistance", "Offset Distance"),
                 RecordField::Of<std::int32_t>(offsetof(R, offsetDistance))},
                {MotionSettings::Velocity(3, "velocity", "Velocity"),
                 RecordField::Of<std::uint32_t>(offsetof(R, velocity))},
            },
        .updateOrder = {},  // key order
    };
}

HomeParamsDeviceFeature::HomeParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
