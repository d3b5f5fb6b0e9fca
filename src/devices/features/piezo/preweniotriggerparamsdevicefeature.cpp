/*
 * Describes the trigger and monitor record as a table of settings and leaves the handling of that
 * table to the ParameterFeature base. Descriptor appends the settings one by one, each with a key
 * from a running counter and an explicit offset into the record, then adds units, ranges or named
 * choices to the entry just appended. The constructor passes the finished table on, and the
 * getters and setters of the class go through the base's GetParams and SetParams.
 */
#include "devices/features/piezo/preweniotriggerparamsdevicefeature.h"

#include <cstddef>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The order of the push_back calls is part of the contract: it decides the keys, from 0 for the
// io1 mode to 8 for the output software value.
ParameterFeatureDescriptor PrewenIoTriggerParamsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    using Converters::ConversionMeasure;
    using Converters::ConverterUnit;
    using Record = ZORV_PZ_PrewenIoTriggerParams;

    // Shared by both ports, so a mode added here appears on io1 and io2 alike. The numbers are the
    // record's own values and leave a gap: disabled and inputs are 0 to 3, outputs start at 10.
    const DiscreteValues ioModes{{0, "Disabled"},
                                 {1, "General Purpose Input"},
                                 {2, "Input Triggers Voltage/Position Step Up"},
                                 {3, "Input Triggers Voltage/Position Step Down"},
                                 {10, "General Purpose Output"},
                                 {11, "Output Active when Strain Gauge Below Lower Limit"},
                                 {12, "Output Active when Strain Gauge Above Lower Limit"},
                                 {13, "Output Active when Strain Gauge Below Upper Limit"},
                                 {14, "Output Active when Strain Gauge Above Upper Limit"},
                                 {15, "Output Active when Strain Gauge Within Limits"}};
    // Numbering starts at 1, so a stored 0 has no name in this list.
    const DiscreteValues polarities{{1, "Active is Logic High"}, {2, "Active is Logic Low"}};

    std::uint16_t key = 0;
    // Captures the counter by reference and advances it once per call, so the third call gets key
    // 2. A setting inserted in the middle shifts the keys of all that follow; new ones keep the
    // existing keys only at the end. The offset comes from the caller, so key order need not match
    // the layout of the record.
    const auto next = [&key](const std::string& group, const std::string& groupDisplay, const std::string& name,
                             const std::string& display, RecordField field) {
        return ParameterSetting{SettingDefinition::Integer(key++, group + "." + name, groupDisplay + "|" + display),
                                field};
    };
    const auto word = [](std::size_t offset) { return RecordField::Of<std::uint16_t>(offset); };
    const std::string io1 = Names::SubGroup_Io1;
    const std::string io1Display = Display::SubGroup_Io1;
    const std::string io2 = Names::SubGroup_Io2;
    const std::string io2Display = Display::SubGroup_Io2;
    const std::string gauge = Names::Group_StrainGauge;
    const std::string gaugeDisplay = Display::Group_StrainGauge;
    const std::string monitor = Names::Group_Monitor;
    const std::string monitorDisplay = Display::Group_Monitor;

    std::vector<ParameterSetting> settings;
    settings.push_back(next(io1, io1Display, Names::Mode, Display::Mode, word(offsetof(Record, io1Mode))));
    // back() is the entry appended just above, so each such line must directly follow its
    // push_back. It is fetched afresh each time, as a growing vector may move its elements and
    // leave an older reference dangling.
    settings.back().definition.WithDiscreteValues(ioModes);
    settings.push_back(next(io1, io1Display, Names::Polarity, Display::Polarity, word(offsetof(Record, io1Polarity))));
    settings.back().definition.WithDiscreteValues(polarities);
    settings.push_back(next(io2, io2Display, Names::Mode, Display::Mode, word(offsetof(Record, io2Mode))));
    settings.back().definition.WithDiscreteValues(ioModes);
    settings.push_back(next(io2, io2Display, Names::Polarity, Display::Polarity, word(offsetof(Record, io2Polarity))));
    settings.back().definition.WithDiscreteValues(polarities);
    // The two limits take keys 4 and 5, in the order listed. Unlike the other fields they are 32
    // bits wide, hence the std::int32_t mapping, although their range ends at 32767.
    for (const auto& [name, display, offset] :
         {std::tuple{"lowerLimit", "Lower Limit", offsetof(Record, lowerLimit)},
          std::tuple{"upperLimit", "Upper Limit", offsetof(Record, upperLimit)}}) {
        settings.push_back(next(gauge, gaugeDisplay, name, display, RecordField::Of<std::int32_t>(offset)));
        settings.back()
            .definition.WithUnits(ConversionMeasure::NormalizedStrainGauge, ConverterUnit::Unspecified)
            .WithRange(0, 32767);
    }
    settings.push_back(next(monitor, monitorDisplay, "outputMode", "Output Mode", word(offsetof(Record, outputMode))));
    settings.back().definition.WithDiscreteValues({{0, "Software"}, {1, "High Voltage"}, {2, "Position"}});
    settings.push_back(next(monitor, monitorDisplay, Names::FilterCutOffFrequency, Display::FilterCutOffFrequency,
                            word(offsetof(Record, filterCutOffFrequency))));
    settings.back().definition.WithUnits(ConversionMeasure{0}, ConverterUnit::Hertz).WithRange(0, 9000);
    // Mapped as signed because the range goes below zero: read as unsigned, a stored -3276 would
    // come out as 62260. The upper bound, 32767, is the largest value the field can hold.
    settings.push_back(next(monitor, monitorDisplay, "outputSoftwareValue", "Output Software Value",
                            RecordField::Of<std::int16_t>(offsetof(Record, outputSoftwareValue))));
    settings.back()
        .definition.WithUnits(ConversionMeasure::RescaledVoltage, ConverterUnit::Volts)
        .WithRange(-3276, 32767);

    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PREWEN_SET_TESSELTRIGIOCONFIG,
        .requestId = Ids::HCMSG_PREWEN_REQ_TESSELTRIGIOCONFIG,
        .getId = Ids::HCMSG_PREWEN_GET_TESSELTRIGIOCONFIG,
        .getMessageName = "HCMSG_PREWEN_GET_TESSELTRIGIOCONFIG",
        .notificationId = ZORV_NotificationId_PrewenIoTriggerParamsChanged,
        .settings = std::move(settings),
    };
}

// Adds no state of its own; what sets this feature apart is the table from Descriptor, which is
// static and so can be called before the base exists.
PrewenIoTriggerParamsDeviceFeature::PrewenIoTriggerParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
