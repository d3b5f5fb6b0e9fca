/*
 * Describes the power option to the generic parameter feature as a single one-byte setting. The
 * value travels in the message header instead of a data record, and the descriptor says so with
 * its header form.
 */
#include "devices/features/drive/poweroptionsdevicefeature.h"

#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

ParameterFeatureDescriptor PowerOptionsDeviceFeature::Descriptor() {
    // There is no channel word, and parameter byte 1 holds the value. The field is an unsigned
    // byte because both listed values, 128 and 192, lie above the signed limit of 127.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_HW_SET_POWEROPTIONS,
        .requestId = Ids::HCMSG_HW_REQ_POWEROPTIONS,
        .getId = Ids::HCMSG_HW_GET_POWEROPTIONS,
        .getMessageName = "HCMSG_HW_GET_POWEROPTIONS",
        .notificationId = ZORV_NotificationId_PowerOptionsChanged,
        .withChannelWord = false,
        .rootName = "power",
        .rootDisplayName = "Power",
        .settings = {{SettingDefinition::Integer(PowerOptionsSettingsKeys::PowerOption, Settings::CommonNames::Mode,
                                                 Settings::CommonDisplayNames::Mode)
                          .WithDiscreteValues({{ZORV_PowerOptions_Standby, "Standby"}, {ZORV_PowerOptions_On, "On"}}),
                      RecordField::Of<std::uint8_t>(0)}},
        .headerValue = HeaderValueForm{.parameterByte = 1},
    };
}

// The descriptor takes no arguments, so every instance describes the same message and setting.
PowerOptionsDeviceFeature::PowerOptionsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
