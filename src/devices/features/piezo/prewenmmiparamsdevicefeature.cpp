/*
 * Describes the joystick and display record as twelve settings whose keys double as positions in
 * the record. Descriptor runs a counter that yields both the key and the byte offset of the next
 * field, so the sequence of calls has to mirror the record's layout, and a compile-time check pins
 * where the last field lies. The constructor gives the table to the ParameterFeature base, which
 * the class's getter and setter also go through.
 */
#include "devices/features/piezo/prewenmmiparamsdevicefeature.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Keys, offsets and updateOrder all hang on the same numbering, so a field added or moved here
// means changing the calls, the assertion and the order list together.
ParameterFeatureDescriptor PrewenMmiParamsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    using Converters::ConversionMeasure;
    using Converters::ConverterUnit;
    using Record = ZORV_PZ_PrewenMmiParams;

    std::uint16_t key = 0;
    // The next field's setting: keys follow the record, one 16-bit field
    // each.
    const auto next = [&key](const std::string& group, const std::string& groupDisplay, const std::string& name,
                             const std::string& display) {
        // The offset is worked out before key++ below moves the counter on: gear, key 1, lies at
        // byte 2, and brightness, key 9, at byte 18.
        const auto offset = static_cast<std::size_t>(key) * sizeof(std::uint16_t);
        return ParameterSetting{SettingDefinition::Integer(key++, group + "." + name, groupDisplay + "|" + display),
                                RecordField::Of<std::uint16_t>(offset)};
    };
    const std::string joystick = Names::Group_Joystick;
    const std::string joystickDisplay = Display::Group_Joystick;
    const std::string panel = Names::Group_Display;
    const std::string panelDisplay = Display::Group_Display;
    // Takes the setting by value, changes that copy in place and returns it, so it can wrap a
    // next() call inside push_back. The key is already assigned by then, and wrapping does not
    // affect the numbering.
    const auto voltage = [](ParameterSetting setting) {
        setting.definition.WithUnits(ConversionMeasure::Voltage, ConverterUnit::Volts).WithRange(0, 32767);
        return setting;
    };
    // Same pattern as voltage, with the range also ending at 32767 but counted in encoder counts.
    const auto position = [](ParameterSetting setting) {
        setting.definition.WithUnits(ConversionMeasure::Distance, ConverterUnit::EncoderCounts).WithRange(0, 32767);
        return setting;
    };

    std::vector<ParameterSetting> settings;
    settings.push_back(next(joystick, joystickDisplay, Names::Mode, Display::Mode));
    settings.back().definition.WithDiscreteValues(
        {{1, "Controls Voltage/Position"}, {2, "Jogs"}, {3, "Goes to Voltage/Position"}});
    settings.push_back(next(joystick, joystickDisplay, Names::Gear, Display::Gear));
    settings.back().definition.WithDiscreteValues({{1, "High"}, {2, "Medium"}, {3, "Low"}});
    // Keys 2 and 3 are the two step sizes, voltage first; swapping these lines would make each
    // setting read and write the other's field.
    settings.push_back(voltage(next(joystick, joystickDisplay, "voltageStepSize", "Voltage Step Size")));
    settings.push_back(position(next(joystick, joystickDisplay, "positionStepSize", "Position Step Size")));
    settings.push_back(next(joystick, joystickDisplay, Names::DirectionSense, Display::DirectionSense));
    settings.back().definition.WithDiscreteValues({{0, "Disabled"}, {1, "Normal"}, {2, "Invert"}});
    settings.push_back(voltage(next(joystick, joystickDisplay, "presetVoltage1", "Preset Voltage 1")));
    settings.push_back(voltage(next(joystick, joystickDisplay, "presetVoltage2", "Preset Voltage 2")));
    settings.push_back(position(next(joystick, joystickDisplay, Names::PresetPosition1, Display::PresetPosition1)));
    settings.push_back(position(next(joystick, joystickDisplay, Names::PresetPosition2, Display::PresetPosition2)));
    settings.push_back(next(panel, panelDisplay, Names::Brightness, Display::Brightness));
    settings.back().definition.WithUnits(ConversionMeasure::Brightness, ConverterUnit::Unspecified).WithRange(0, 100);
    settings.push_back(next(panel, panelDisplay, Names::Timeout, Display::Timeout));
    // The timeout is held in minutes, so the upper bound of 480 is eight hours.
    settings.back().definition.WithUnits(ConversionMeasure::Time, ConverterUnit::Minutes).WithRange(0, 480);
    settings.push_back(next(panel, panelDisplay, Names::DimLevel, Display::DimLevel));
    settings.back().definition.WithUnits(ConversionMeasure::Brightness, ConverterUnit::Unspecified).WithRange(0, 100);
    // Key 11 times two bytes puts the last field at byte 22. A field inserted before it or widened
    // stops the build here; the order of the fields in between rests on the calls above.
    static_assert(offsetof(Record, dimLevel) == 11 * sizeof(std::uint16_t), "one 16-bit field per key");

    // The numbers in updateOrder are keys, not offsets, and each of the twelve appears once. Of
    // the step sizes, position (3) comes before voltage (2). Renumbering the settings means
    // rewriting this list.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_PREWEN_SET_TESSELMMIPARAMS,
        .requestId = Ids::HCMSG_PREWEN_REQ_TESSELMMIPARAMS,
        .getId = Ids::HCMSG_PREWEN_GET_TESSELMMIPARAMS,
        .getMessageName = "Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PREWEN_GET_TESSELMMIPARAMS",
        .notificationId = ZORV_NotificationId_PrewenMmiParamsChanged,
        .settings = std::move(settings),
        .updateOrder = {9, 11, 10, 4, 1, 0, 3, 2, 5, 6, 7, 8},
    };
}

// The table is built once per feature object and moved along to the base; nothing else is kept
// here.
PrewenMmiParamsDeviceFeature::PrewenMmiParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                           std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
