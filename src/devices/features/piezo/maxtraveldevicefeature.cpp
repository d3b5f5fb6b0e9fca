/*
 * Keeps the maximum travel of a piezo channel's actuator, with ParameterFeature doing the
 * messaging, caching and publishing. Descriptor tells the base which messages and which setting to
 * use, and AfterStore hands a stored travel to the unit converter.
 */
#include "devices/features/piezo/maxtraveldevicefeature.h"

#include <utility>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

ParameterFeatureDescriptor MaxTravelDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    // The record is the bare 16-bit value, so the setting's field starts at offset 0. It counts
    // tenths of a micrometre: 200 stands for 20 micrometres, and the upper limit 32767 for 3276.7.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PZ_SET_MAXTRAVEL,
        .requestId = Ids::HCMSG_PZ_REQ_MAXTRAVEL,
        .getId = Ids::HCMSG_PZ_GET_MAXTRAVEL,
        .getMessageName = "HCMSG_PZ_GET_MAXTRAVEL",
        .notificationId = ZORV_NotificationId_MaxTravelChanged,
        .rootName = "travelRange",
        .rootDisplayName = "Travel Range",
        .settings = {{SettingDefinition::Integer(MaxTravelSettingsKeys::MaximumTravel, "maximumTravel",
                                                 "Maximum Travel")
                          .WithUnits(Converters::ConversionMeasure::RescaledDistance,
                                     Converters::ConverterUnit::Micrometres)
                          .WithRange(0, 32767),
                      RecordField::Of<std::uint16_t>(0)}},
    };
}

MaxTravelDeviceFeature::MaxTravelDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                               IUpdatePiezoUnitConverterMaxTravel& converter,
                                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()), converter_(converter) {}

// The bytes turn straight into the travel value, with no struct field to pick. The cache lock is
// held here, so a slow converter would hold up other users of the cache.
void MaxTravelDeviceFeature::AfterStore(ParamsIndex, std::span<const std::byte> record) {
    IgnoreResult(converter_.UpdateMaxTravel(FromBytes(record)),
                 "a travel the converter refuses is still the channel's");
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
