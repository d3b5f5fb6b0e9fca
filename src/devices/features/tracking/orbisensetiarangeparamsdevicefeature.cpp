/*
 * Describes the amplifier input ranging record to the shared parameter feature: its messages, its
 * notification and the four values published as settings. Two kinds of value are mixed, a choice
 * from a fixed list and numbers within a range. The base class uses the table for the gets and
 * sets declared in the header.
 */
#include "devices/features/tracking/orbisensetiarangeparamsdevicefeature.h"

#include <cstddef>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Called from the constructor before the base class exists, hence static. The setting keys come
// from the header and the offsets from the struct, so reordering the struct does not renumber the
// settings.
ParameterFeatureDescriptor OrbisenseTiaRangeParamsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    namespace Keys = OrbisenseTiaRangeParamsSettingsKeys;
    using Record = ZORV_PZ_OrbisenseTiaRangeParams;
    // A device number the tracking converter shows in percent.
    const auto limit = [](std::uint16_t key, const char* name, const char* display, std::size_t offset) {
        // Shared by the lower and upper limit so both get the same units and range. The bounds 0
        // and 1000 are device numbers, not percentages.
        return ParameterSetting{
            SettingDefinition::Integer(key, name, display)
                .WithUnits(Converters::ConversionMeasure::NormalizedStrainGauge, Converters::ConverterUnit::Percentage)
                .WithRange(0, 1000),
            RecordField::Of<std::int16_t>(offset)};
    };
    // The mode accepts 1, 2 or 4, so 3 is not a listed choice even though it lies between them.
    // Its field is unsigned, while the limits and settle samples are signed 16-bit fields; each
    // entry must name the type the struct uses.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PZ_SET_OBTIARANGEPARAMS,
        .requestId = Ids::HCMSG_PZ_REQ_OBTIARANGEPARAMS,
        .getId = Ids::HCMSG_PZ_GET_OBTIARANGEPARAMS,
        .getMessageName = "HCMSG_PZ_GET_OBTIARANGEPARAMS",
        .notificationId = ZORV_NotificationId_OrbisenseTiaRangeParamsChanged,
        .withChannelWord = false,
        .rootName = Names::Group_InputSignal,
        .rootDisplayName = Display::Group_InputSignal,
        .settings = {{SettingDefinition::Integer(Keys::AutoRangingMode, Names::AutoRangingMode,
                                                 Display::AutoRangingMode)
                          .WithDiscreteValues({{1, "Odd and Even"}, {2, "Odd"}, {4, "Even"}}),
                      RecordField::Of<std::uint16_t>(offsetof(Record, autoRangingMode))},
                     limit(Keys::LowerRangeChangeLimit, Names::LowerRangeChangeLimit, Display::LowerRangeChangeLimit,
                           offsetof(Record, lowerRangeChangeLimit)),
                     limit(Keys::UpperRangeChangeLimit, Names::UpperRangeChangeLimit, Display::UpperRangeChangeLimit,
                           offsetof(Record, upperRangeChangeLimit)),
                     {SettingDefinition::Integer(Keys::SettleSamples, Names::SettleSamples, Display::SettleSamples)
                          .WithRange(2, 32),
                      RecordField::Of<std::int16_t>(offsetof(Record, settleSamples))}},
    };
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
