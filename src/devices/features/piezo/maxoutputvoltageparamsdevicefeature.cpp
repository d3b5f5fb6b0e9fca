/*
 * Keeps the output voltage range of a piezo channel as a cached record which the ParameterFeature
 * base requests, sends and publishes as a setting. Descriptor gives the base the message ids, the
 * notification and the place of the setting in the record. The two overrides add the rest:
 * WriteSetting shapes the record a setting change sends, and AfterStore carries a stored range on
 * to the unit converter.
 */
#include "devices/features/piezo/maxoutputvoltageparamsdevicefeature.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

ParameterFeatureDescriptor MaxOutputVoltageParamsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    // The setting's values count tenths of a volt, so 750 is listed as 75 V.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PZ_SET_OUTPUTMAXVOLTS,
        .requestId = Ids::HCMSG_PZ_REQ_OUTPUTMAXVOLTS,
        .getId = Ids::HCMSG_PZ_GET_OUTPUTMAXVOLTS,
        .getMessageName = "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_GET_OUTPUTMAXVOLTS",
        .notificationId = ZORV_NotificationId_MaxOutputVoltageParamsChanged,
        .rootName = Settings::CommonNames::Group_OutputVoltage,
        .rootDisplayName = Settings::CommonDisplayNames::Group_OutputVoltage,
        .settings = {{SettingDefinition::Integer(MaxOutputVoltageParamsSettingsKeys::VoltageRange,
                                                 Settings::CommonNames::VoltageRange,
                                                 Settings::CommonDisplayNames::VoltageRange)
                          .WithDiscreteValues({{750, "75 V"}, {1000, "100 V"}, {1500, "150 V"}}),
                      RecordField::Of<std::uint16_t>(offsetof(ZORV_PZ_MaxOutputVoltageParams, voltageRange))}},
    };
}

MaxOutputVoltageParamsDeviceFeature::MaxOutputVoltageParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, IUpdatePiezoUnitConverterMaxVoltage& converter,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()), converter_(converter) {}

// Gives a setting change the same record that SetMaxOutputVoltage builds: with {750, 7} in the
// record, choosing 1000 leaves {1000, 0}. The second word is cleared whatever the base returns,
// and the base's result is passed on unchanged.
ResultCode MaxOutputVoltageParamsDeviceFeature::WriteSetting(const BoundSetting& setting, const ZORV_Value& value,
                                                             std::span<std::byte> record) {
    const ResultCode written = ParameterFeature::WriteSetting(setting, value, record);
    // The controller's second word is its own: a set sends 0 there.
    const auto second = record.subspan(offsetof(ZORV_PZ_MaxOutputVoltageParams, reserved));
    // The subspan has no length, so the zeros run from the second word to the end of the record.
    std::fill(second.begin(), second.end(), std::byte{0});
    return written;
}

void MaxOutputVoltageParamsDeviceFeature::AfterStore(ParamsIndex, std::span<const std::byte> record) {
    // The converter's result goes no further, since the record is already stored when this runs.
    IgnoreResult(converter_.UpdateMaxVoltage(FromBytes(record).voltageRange),
                 "a range the converter refuses is still the channel's");
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
