/*
 * Maps the velocity record to protocol messages and settings, and leaves the sending, receiving
 * and caching to the ParameterFeature engine. Descriptor builds the whole table, and the
 * constructor passes it to the base.
 */
#include "devices/features/motion/velocityparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

ParameterFeatureDescriptor VelocityParamsDeviceFeature::Descriptor() {
    using R = ZORV_VelocityParams;
    // Each setting is paired with the offset and type of its field. The offsets follow the record
    // when its fields move, but the uint32_t types must be changed by hand if a field's width
    // changes. The numbers in updateOrder match those given to the definitions: 1, 2, 0 is
    // acceleration, maximum velocity, then the read-only minimum.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_VELPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_VELPARAMS,
        .getId = Ids::HCMSG_MOT_GET_VELPARAMS,
        .getMessageName = "HCMSG_MOT_GET_VELPARAMS",
        .notificationId = ZORV_NotificationId_VelocityParamsChanged,
        .rootName = Settings::CommonNames::Group_Move,
        .rootDisplayName = Settings::CommonDisplayNames::Group_Move,
        .settings =
            {
                {MotionSettings::Velocity(0, "minVelocity", "Min. Velocity").AsReadOnly(),
                 RecordField::Of<std::uint32_t>(offsetof(R, minVelocity))},
                {MotionSettings::Acceleration(1, Settings::CommonNames::Acceleration,
                                              Settings::CommonDisplayNames::Acceleration),
                 RecordField::Of<std::uint32_t>(offsetof(R, acceleration))},
                {MotionSettings::Velocity(2, Settings::CommonNames::MaxVelocity,
                                          Settings::CommonDisplayNames::MaxVelocity),
                 RecordField::Of<std::uint32_t>(offsetof(R, maxVelocity))},
            },
        .updateOrder = {1, 2, 0},
    };
}

VelocityParamsDeviceFeature::VelocityParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
