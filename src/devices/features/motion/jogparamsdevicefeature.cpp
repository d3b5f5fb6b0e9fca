/*
 * Describes the jog record as data and leaves the reading and writing to the base class. The
 * descriptor ties the set, request and get messages, the notification and the settings to fields
 * of ZORV_JogParams, and the constructor passes it to ParameterFeature.
 */
#include "devices/features/motion/jogparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

ParameterFeatureDescriptor JogParamsDeviceFeature::Descriptor() {
    using R = ZORV_JogParams;
    // Each setting is paired with the offset and integer type of its field; offsetof carries no
    // type, so the type given to Of must match the member. The updateOrder numbers are positions
    // in the settings list: 3, 4, 2, 0, 1, 5 gives acceleration, maxVelocity, minVelocity, mode,
    // stepSize, stopMode. Adding, moving or renaming a setting therefore means revising that list
    // too.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_JOGPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_JOGPARAMS,
        .getId = Ids::HCMSG_MOT_GET_JOGPARAMS,
        .getMessageName = "HCMSG_MOT_GET_JOGPARAMS",
        .notificationId = ZORV_NotificationId_JogParamsChanged,
        .rootName = Settings::CommonNames::Jog,
        .rootDisplayName = Settings::CommonDisplayNames::Jog,
        .settings =
            {
                {SettingDefinition::Integer(0, Settings::CommonNames::Mode, Settings::CommonDisplayNames::Mode)
                     .WithDiscreteValues({{1, "Continuous"}, {2, "Single Step"}}),
                 RecordField::Of<std::uint16_t>(offsetof(R, mode))},
                {MotionSettings::Distance(1, "stepSize", "Step Size"),
                 RecordField::Of<std::int32_t>(offsetof(R, stepSize))},
                {MotionSettings::Velocity(2, "minVelocity", "Min. Velocity"),
                 RecordField::Of<std::uint32_t>(offsetof(R, minVelocity))},
                {MotionSettings::Acceleration(3, "acceleration", "Acceleration"),
                 RecordField::Of<std::uint32_t>(offsetof(R, acceleration))},
                {MotionSettings::Velocity(4, "maxVelocity", "Max. Velocity"),
                 RecordField::Of<std::uint32_t>(offsetof(R, maxVelocity))},
                {SettingDefinition::Integer(5, "stopMode", "Stop Mode")
                     .WithDiscreteValues({{1, "Immediate"}, {2, "Profiled"}}),
                 RecordField::Of<std::uint16_t>(offsetof(R, stopMode))},
            },
        // The leaf names in alphabetical order.
        .updateOrder = {3, 4, 2, 0, 1, 5},
    };
}

// Nothing is kept here: both arguments move on to the base.
JogParamsDeviceFeature::JogParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
