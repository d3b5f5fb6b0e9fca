/*
 * Describes the joystick's speeds, accelerations and direction to the shared ParameterFeature
 * base, which does the messaging and caching. The descriptor takes no input, so every instance
 * offers the same five settings, and the constructor does no more than pass it on with the
 * firmware version and the command.
 */
#include "devices/features/io/joystickparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

// Low and high gear have separate fields, so each gear's velocity and acceleration can be set
// apart from the other's.
ParameterFeatureDescriptor JoystickParamsDeviceFeature::Descriptor() {
    using R = ZORV_JoystickParams;
    // The group name is given once as the root, so the settings carry bare leaf names without a
    // prefix. The four motion values are unsigned 32-bit fields, while the direction is 16-bit and
    // its codes start at 1, so 0 is not a listed direction.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_JOYSTICKPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_JOYSTICKPARAMS,
        .getId = Ids::HCMSG_MOT_GET_JOYSTICKPARAMS,
        .getMessageName = "HCMSG_MOT_GET_JOYSTICKPARAMS",
        .notificationId = ZORV_NotificationId_JoystickParamsChanged,
        .rootName = Settings::CommonNames::Group_Joystick,
        .rootDisplayName = Settings::CommonDisplayNames::Group_Joystick,
        .settings =
            {
                {MotionSettings::Velocity(0, "lowGearMaxVelocity", "Low Gear Max Velocity"),
                 RecordField::Of<std::uint32_t>(offsetof(R, lowGearMaxVelocity))},
                {MotionSettings::Velocity(1, "highGearMaxVelocity", "High Gear Max Velocity"),
                 RecordField::Of<std::uint32_t>(offsetof(R, highGearMaxVelocity))},
                {MotionSettings::Acceleration(2, "lowGearAcceleration", "Low Gear Acceleration"),
                 RecordField::Of<std::uint32_t>(offsetof(R, lowGearAcceleration))},
                {MotionSettings::Acceleration(3, "highGearAcceleration", "High Gear Acceleration"),
                 RecordField::Of<std::uint32_t>(offsetof(R, highGearAcceleration))},
                {SettingDefinition::Integer(4, Settings::CommonNames::DirectionSense,
                                            Settings::CommonDisplayNames::DirectionSense)
                     .WithDiscreteValues({{1, "Positive"}, {2, "Negative"}}),
                 RecordField::Of<std::uint16_t>(offsetof(R, directionSense))},
            },
    };
}

JoystickParamsDeviceFeature::JoystickParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
