/*
 * Describes the analog monitor record as data and leaves the messaging, caching and setting access
 * to the shared parameter feature. The descriptor ties the message ids and notification to four
 * settings and to an index made of monitor numbers. The constructor builds it once from the
 * monitor count, so the accepted monitors are fixed for the life of the feature.
 */
#include "devices/features/io/analogmonitorconfigurationparamsdevicefeature.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {

namespace Names = Settings::CommonNames;
namespace Display = Settings::CommonDisplayNames;
using Converters::ConversionMeasure;
using Converters::ConverterUnit;

// Monitor numbers travel in 16 bits.
constexpr std::int32_t MostMonitors = 0xFFFF;

// Joins the I/O name and the monitor subgroup with a dot for the setting name and with a bar for
// the display name, so the first group is named "io1.monitor". The key base keeps the groups
// apart.
IndexedForm::SettingGroup Group(ParamsIndex monitor, std::uint16_t keyBase, const char* io, const char* ioDisplay) {
    return {monitor, keyBase, std::string(io) + "." + Names::SubGroup_Monitor,
            std::string(ioDisplay) + "|" + Display::SubGroup_Monitor};
}

}  // namespace

ParameterFeatureDescriptor AnalogMonitorConfigurationParamsDeviceFeature::Descriptor(std::int32_t monitors) {
    using R = ZORV_AnalogMonitorConfigurationParams;
    // The clamp comes before the cast because a negative count would turn into a huge unsigned
    // one. A count of -1 gives 0 monitors and 70000 gives 65535.
    const auto counted = static_cast<std::size_t>(std::clamp(monitors, 0, MostMonitors));
    // The settings are numbered 0 to 3 and shared by both groups, so key bases 0 and 10 give keys
    // 0 to 3 and 10 to 13 without overlap; the scale of monitor 2 is key 12. Offset spans the full
    // signed 32-bit range, while scale starts at 0. Both groups are listed whatever the count is,
    // and the count only shapes the index list. Field positions come from offsetof, so they follow
    // the struct if its members move.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_ANALOGMONITORCONFIG,
        .requestId = Ids::HCMSG_MOT_REQ_ANALOGMONITORCONFIG,
        .getId = Ids::HCMSG_MOT_GET_ANALOGMONITORCONFIG,
        .getMessageName = "HCMSG_MOT_GET_ANALOGMONITORCONFIG",
        .notificationId = ZORV_NotificationId_AnalogMonitorConfigurationParamsChanged,
        .withChannelWord = false,
        .settings =
            {
                {SettingDefinition::Integer(0, "channel", "Channel").WithDiscreteValues({{1, "1"}, {2, "2"}}),
                 RecordField::Of<std::uint16_t>(offsetof(R, motorChannel))},
                {SettingDefinition::Integer(1, "offset", "Offset")
                     .WithUnits(ConversionMeasure::Distance, ConverterUnit::EncoderCounts)
                     .WithRange(-2147483648LL, 2147483647LL),
                 RecordField::Of<std::int32_t>(offsetof(R, offset))},
                {SettingDefinition::Integer(2, "scale", "Scale")
                     .WithUnits(ConversionMeasure::Distance, ConverterUnit::EncoderCounts)
                     .WithRange(0, 2147483647LL),
                 RecordField::Of<std::int32_t>(offsetof(R, scale))},
                {SettingDefinition::Integer(3, "variable", "Variable")
                     .WithDiscreteValues({{1, "Position Error"},
                                          {2, "Position"},
                                          {3, "Motor Current (Phase A)"},
                                          {4, "Motor Current (Phase B)"},
                                          {5, "Motor Current (Phase C)"},
                                          {6, "Motor Current"}}),
                 RecordField::Of<std::uint16_t>(offsetof(R, systemVariable))},
            },
        .indexed =
            IndexedForm{
                .indices = IndexedForm::CountedFromOne(counted),
                .placement = IndexedForm::Placement::BeforeRecord,
                .unlisted = IndexedForm::Unlisted::Store,
                // Monitors beyond the second have no settings.
                .settingGroups = {Group(1, 0, Names::SubGroup_Io1, Display::SubGroup_Io1),
                                  Group(2, 10, Names::SubGroup_Io2, Display::SubGroup_Io2)},
                .alsoAccepted = {0},
            },
    };
}

// Descriptor is static and can therefore run before the base exists.
AnalogMonitorConfigurationParamsDeviceFeature::AnalogMonitorConfigurationParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::int32_t monitors,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor(monitors)) {}

}  // namespace Corvelin::MotionControl::Devices::Features
