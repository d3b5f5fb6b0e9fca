/*
 * Builds the settings table for a panel with a joystick and a display, leaving out the settings a
 * product lacks. Small helpers form the grouped names and the entries that repeat, and
 * Descriptor() appends entries according to three flags. The constructor passes the flags straight
 * through and the finished table goes to the generic parameter feature. The keys are fixed
 * numbers, so a setting keeps its key whichever others are absent.
 */
#include "devices/features/io/tesselmmiparamsdevicefeature.h"

#include <cstddef>
#include <string>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
namespace Names = Settings::CommonNames;
namespace DisplayNames = Settings::CommonDisplayNames;

namespace {

using Mmi = ZORV_TesselMmiParams;
using Converters::ConversionMeasure;
using Converters::ConverterUnit;

// The two groups stand in the leaves, as the feature has no root.
std::string Joystick(const char* leaf) { return std::string(Names::Group_Joystick) + "." + leaf; }
// Display names join group and leaf with "|", setting names with ".".
std::string JoystickDisplay(const char* leaf) { return std::string(DisplayNames::Group_Joystick) + "|" + leaf; }
// Returns a setting name in the display group, not a text to show; DisplayDisplay() makes that
// text.
std::string DisplayName(const char* leaf) { return std::string(Names::Group_Display) + "." + leaf; }
std::string DisplayDisplay(const char* leaf) { return std::string(DisplayNames::Group_Display) + "|" + leaf; }

// Presets are signed 32-bit fields, so a position may lie on either side of zero.
ParameterSetting JoystickPreset(std::uint16_t key, const char* leaf, const char* displayLeaf, std::size_t offset) {
    return {MotionSettings::Distance(key, Joystick(leaf), JoystickDisplay(displayLeaf)),
            RecordField::Of<std::int32_t>(offset)};
}

// Shared by the three display settings, which are all unsigned 16-bit fields starting at 0;
// maximum must therefore not exceed 65535.
ParameterSetting DisplayLevel(std::uint16_t key, const char* leaf, const char* displayLeaf, std::size_t offset,
                              ConversionMeasure scale, ConverterUnit unit, std::int64_t maximum) {
    return {SettingDefinition::Integer(key, DisplayName(leaf), DisplayDisplay(displayLeaf))
                .WithUnits(scale, unit)
                .WithRange(0, maximum),
            RecordField::Of<std::uint16_t>(offset)};
}

}  // namespace

// The flags act independently. With all three false, keys 6, 7 and 8 remain; with only
// hasPresetPosition3 true, key 9 joins them, still under the joystick group. With hasSensitivity
// and hasJoystickSettings true, the keys are 0 to 8 and 10. A key is thus not an index into the
// list: without the joystick settings, key 6 stands at index 0.
ParameterFeatureDescriptor TesselMmiParamsDeviceFeature::Descriptor(bool hasSensitivity, bool hasPresetPosition3,
                                                                    bool hasJoystickSettings) {
    // updateOrder holds each key from 0 to 10 once and is not trimmed by the flags, so it can name
    // keys that have no setting in this table. A new setting needs its key added here as well.
    ParameterFeatureDescriptor descriptor{
        .setId = Ids::HCMSG_MOT_SET_TESSELMMIPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_TESSELMMIPARAMS,
        .getId = Ids::HCMSG_MOT_GET_TESSELMMIPARAMS,
        .getMessageName = "HCMSG_MOT_GET_TESSELMMIPARAMS",
        .notificationId = ZORV_NotificationId_TesselMmiParamsChanged,
        .updateOrder = {6, 8, 7, 2, 3, 1, 0, 10, 4, 5, 9},
    };
    // A reference, so the entries appended below land in the descriptor that is returned.
    std::vector<ParameterSetting>& settings = descriptor.settings;
    if (hasJoystickSettings) {
        // Joystick modes start at 1, whereas the direction sense below starts at 0, where 0 is a
        // value of its own, "Disabled".
        settings.push_back({SettingDefinition::Integer(0, Joystick(Names::Mode), JoystickDisplay(DisplayNames::Mode))
                                .WithDiscreteValues({{1, "Controls Velocity"}, {2, "Jogs"}, {3, "Goes to Position"}}),
                            RecordField::Of<std::uint16_t>(offsetof(Mmi, joystickMode))});
        // Velocity and acceleration are unsigned fields, unlike the signed preset positions.
        settings.push_back({MotionSettings::Velocity(1, Joystick("maxVelocity"), JoystickDisplay("Max. Velocity")),
                            RecordField::Of<std::uint32_t>(offsetof(Mmi, joystickMaxVelocity))});
        settings.push_back(
            {MotionSettings::Acceleration(2, Joystick("acceleration"), JoystickDisplay("Acceleration")),
             RecordField::Of<std::uint32_t>(offsetof(Mmi, joystickAcceleration))});
        settings.push_back({SettingDefinition::Integer(3, Joystick(Names::DirectionSense),
                                                       JoystickDisplay(DisplayNames::DirectionSense))
                                .WithDiscreteValues({{0, "Disabled"}, {1, "Normal"}, {2, "Inverted"}}),
                            RecordField::Of<std::uint16_t>(offsetof(Mmi, joystickDirectionSense))});
        settings.push_back(
            JoystickPreset(4, Names::PresetPosition1, DisplayNames::PresetPosition1, offsetof(Mmi, presetPosition1)));
        settings.push_back(
            JoystickPreset(5, Names::PresetPosition2, DisplayNames::PresetPosition2, offsetof(Mmi, presetPosition2)));
    }
    // The display settings depend on no flag.
    settings.push_back(DisplayLevel(6, Names::Brightness, DisplayNames::Brightness, offsetof(Mmi, displayBrightness),
                                    ConversionMeasure::Brightness, ConverterUnit::Unspecified, 100));
    // The limit of 480 minutes is eight hours.
    settings.push_back(DisplayLevel(7, Names::Timeout, DisplayNames::Timeout, offsetof(Mmi, displayTimeout),
                                    ConversionMeasure::Time, ConverterUnit::Minutes, 480));
    // Dim level ends at 10 while brightness runs to 100, though the two share a measure and unit.
    settings.push_back(DisplayLevel(8, Names::DimLevel, DisplayNames::DimLevel, offsetof(Mmi, displayDimLevel),
                                    ConversionMeasure::Brightness, ConverterUnit::Unspecified, 10));
    // Kept apart from presets 1 and 2 because it has its own flag; its key follows the display
    // keys for that reason too.
    if (hasPresetPosition3) {
        settings.push_back(
            JoystickPreset(9, Names::PresetPosition3, DisplayNames::PresetPosition3, offsetof(Mmi, presetPosition3)));
    }
    if (hasSensitivity) {
        // "sensivity" is the name applications already use.
        settings.push_back({SettingDefinition::Integer(10, Joystick("sensivity"), JoystickDisplay("Sensivity"))
                                .WithRange(0, 65535),
                            RecordField::Of<std::uint16_t>(offsetof(Mmi, joystickSensitivity))});
    }
    return descriptor;
}

// Three bools stand side by side, so swapping two of them still compiles. The order here,
// sensitivity, third preset, joystick, must match that of Descriptor().
TesselMmiParamsDeviceFeature::TesselMmiParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                           bool hasSensitivity, bool hasPresetPosition3,
                                                           bool hasJoystickSettings,
                                                           std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command),
                       Descriptor(hasSensitivity, hasPresetPosition3, hasJoystickSettings)) {}

}  // namespace Corvelin::MotionControl::Devices::Features
