/*
 * Describes a record of two slew rates as read-only settings and blocks the path that would write
 * them one at a time. Descriptor supplies the table to the ParameterFeature base through the
 * constructor, while UpdateParams is overridden to refuse. Writing the whole record through
 * SetSlewRateParams stays possible, as that goes through SetParams instead.
 */
#include "devices/features/piezo/slewrateparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

ParameterFeatureDescriptor SlewRateParamsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    // Both rates share units, range and read-only mark, so they differ just in key, names and
    // offset. The field is an unsigned 16-bit one and can hold values above the 32767 given as
    // range.
    const auto rate = [](std::uint16_t key, const char* name, const char* display, std::size_t offset) {
        return ParameterSetting{SettingDefinition::Integer(key, name, display)
                                    .AsReadOnly()
                                    .WithUnits(Converters::ConversionMeasure::SlewRate,
                                               Converters::ConverterUnit::VoltsPerMillisecond)
                                    .WithRange(0, 32767),
                                RecordField::Of<std::uint16_t>(offset)};
    };
    // The group comes from rootName here, so the setting names carry no prefix. Settings are
    // listed in key order, 0 then 1, while updateOrder reverses them.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PZ_SET_SLEWRATES,
        .requestId = Ids::HCMSG_PZ_REQ_SLEWRATES,
        .getId = Ids::HCMSG_PZ_GET_SLEWRATES,
        .getMessageName = "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_SLEWRATES",
        .notificationId = ZORV_NotificationId_SlewRateParamsChanged,
        .rootName = Settings::CommonNames::Group_OutputVoltage,
        .rootDisplayName = Settings::CommonDisplayNames::Group_OutputVoltage,
        .settings = {rate(SlewRateSettingsKeys::OpenLoopSlewRate, "openLoopSlewRate", "Open Loop Slew Rate",
                          offsetof(ZORV_PZ_SlewRateParams, openLoopSlewRate)),
                     rate(SlewRateSettingsKeys::ClosedLoopSlewRate, "closedLoopSlewRate", "Closed Loop Slew Rate",
                          offsetof(ZORV_PZ_SlewRateParams, closedLoopSlewRate))},
        .updateOrder = {SlewRateSettingsKeys::ClosedLoopSlewRate, SlewRateSettingsKeys::OpenLoopSlewRate},
    };
}

SlewRateParamsDeviceFeature::SlewRateParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

// The arguments are unnamed because the answer does not depend on them: an unknown key gets the
// same InternalError as a known one.
ResultCode SlewRateParamsDeviceFeature::UpdateParams(std::uint16_t, const ZORV_Value&, std::optional<std::int32_t>) {
    return ResultCode::InternalError;
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
