/*
 * Describes the two phase-power factors of a stepper channel to the generic parameter feature.
 * Both settings share one definition helper and differ in key, name and field.
 */
#include "devices/features/drive/powerparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

ParameterFeatureDescriptor PowerParamsDeviceFeature::Descriptor() {
    using R = ZORV_PowerParams;
    // Zero is below the range, so neither factor can be set to 0 percent through the settings.
    const auto factor = [](std::uint16_t key, const char* name, const char* displayName) {
        return SettingDefinition::Integer(key, name, displayName)
            .WithUnits(0, ZORV_Unit_Percentage)
            .WithRange(1, 100);
    };
    // The move factor is listed first although it comes second in the record; offsetof keeps each
    // setting on its own field. The root "power" is also used by the power option, so names added
    // here must differ from its "mode".
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_POWERPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_POWERPARAMS,
        .getId = Ids::HCMSG_MOT_GET_POWERPARAMS,
        .getMessageName = "HCMSG_MOT_GET_POWERPARAMS",
        .notificationId = ZORV_NotificationId_PowerParamsChanged,
        .rootName = "power",
        .rootDisplayName = "Power",
        .settings =
            {
                {factor(0, "moveFactor", "Move Factor"), RecordField::Of<std::uint16_t>(offsetof(R, moveFactor))},
                {factor(1, "restFactor", "Rest Factor"), RecordField::Of<std::uint16_t>(offsetof(R, restFactor))},
            },
    };
}

PowerParamsDeviceFeature::PowerParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                   std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
