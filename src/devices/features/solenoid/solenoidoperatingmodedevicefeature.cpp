/*
 * Describes the solenoid operating mode to the parameter engine as a one-byte header value and
 * publishes it as a single setting with four named choices. Get and Set calls and setting writes
 * all work on the engine's one cached record.
 */
#include "devices/features/solenoid/solenoidoperatingmodedevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

ParameterFeatureDescriptor SolenoidOperatingModeDeviceFeature::Descriptor() {
    // The record is the mode byte itself, so the setting's field lies at offset 0 with a width of
    // one byte. Writing Single through the setting therefore stores 2 as the whole record.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_SOL_OPERATINGMODE,
        .requestId = Ids::HCMSG_MOT_REQ_SOL_OPERATINGMODE,
        .getId = Ids::HCMSG_MOT_GET_SOL_OPERATINGMODE,
        .getMessageName = "HCMSG_MOT_GET_SOL_OPERATINGMODE",
        .notificationId = ZORV_NotificationId_SolenoidOperatingModeChanged,
        .withChannelWord = false,
        .rootName = "solenoid",
        .rootDisplayName = "Solenoid",
        .settings = {{SettingDefinition::Integer(SolenoidOperatingModeSettingsKeys::SolenoidOperatingMode,
                                                 "operatingMode", "Operating Mode")
                          .WithDiscreteValues({{ZORV_SolenoidOperatingMode_Manual, "Manual"},
                                               {ZORV_SolenoidOperatingMode_Single, "Single"},
                                               {ZORV_SolenoidOperatingMode_Auto, "Auto"},
                                               {ZORV_SolenoidOperatingMode_Trigger, "Trigger"}}),
                      RecordField::Of<std::uint8_t>(0)}},
        .headerValue = HeaderValueForm{.parameterByte = 2},
    };
}

// The descriptor is handed to the base once, at construction; the class adds no state of its own.
SolenoidOperatingModeDeviceFeature::SolenoidOperatingModeDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
