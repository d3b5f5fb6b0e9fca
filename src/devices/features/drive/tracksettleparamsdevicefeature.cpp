/*
 * Describes the settle time and the two position windows of a servo channel as settings over
 * 16-bit record fields. The constructor passes the table to ParameterFeature, which handles
 * requests, replies and writes from it, so changing a range, unit or field here changes how the
 * feature behaves without any other code in this class.
 */
#include "devices/features/drive/tracksettleparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

ParameterFeatureDescriptor TrackSettleParamsDeviceFeature::Descriptor() {
    using R = ZORV_TrackSettleParams;
    using Converters::ConversionMeasure;
    using Converters::ConverterUnit;
    // Both windows share unit and range, so they are built in one place. 65535 is the top of the
    // unsigned 16-bit field: each value the field can hold lies within the range.
    const auto window = [](std::uint16_t key, const char* name, const char* displayName) {
        return SettingDefinition::Integer(key, name, displayName)
            .WithUnits(ConversionMeasure::Distance, ConverterUnit::EncoderCounts)
            .WithRange(0, 65535);
    };
    // The settle time counts cycles while the windows count encoder counts, so their numbers
    // cannot be compared. Its range is also narrower than its field: 40000 fits the 16 bits but
    // lies above the setting's 32767.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_TRACKSETTLEPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_TRACKSETTLEPARAMS,
        .getId = Ids::HCMSG_MOT_GET_TRACKSETTLEPARAMS,
        .getMessageName = "HCMSG_MOT_GET_TRACKSETTLEPARAMS",
        .notificationId = ZORV_NotificationId_TrackSettleParamsChanged,
        .rootName = Settings::CommonNames::Group_Move,
        .rootDisplayName = Settings::CommonDisplayNames::Group_Move,
        .settings =
            {
                {SettingDefinition::Integer(0, "settleTime", "Settle Time")
                     .WithUnits(ConversionMeasure::Time, ConverterUnit::Cycles)
                     .WithRange(0, 32767),
                 RecordField::Of<std::uint16_t>(offsetof(R, settleTime))},
                {window(1, "settleWindow", "Settle Window"),
                 RecordField::Of<std::uint16_t>(offsetof(R, settleWindow))},
                {window(2, "trackWindow", "Track Window"), RecordField::Of<std::uint16_t>(offsetof(R, trackWindow))},
            },
    };
}

TrackSettleParamsDeviceFeature::TrackSettleParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
