/*
 * Describes how the front-panel knob moves a channel as a table of eight settings over
 * ZORV_LcdMoveParams. Two local helpers build the entries that repeat: full-range signed values
 * and elements of the preset position array. Descriptor() combines them with the message ids, and
 * the constructor passes the result to the generic parameter feature.
 */
#include "devices/features/io/lcdmoveparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {

using Converters::ConversionMeasure;
using Converters::ConverterUnit;

// Builds an integer setting that admits every signed 32-bit value, negative ones included. The LL
// suffix keeps the limits in a 64-bit type, as 2147483648 does not fit a 32-bit int before the
// minus sign is applied.
SettingDefinition Signed32(std::uint16_t key, const char* name, const char* displayName, ConversionMeasure scale,
                           ConverterUnit unit) {
    return SettingDefinition::Integer(key, name, displayName)
        .WithUnits(scale, unit)
        .WithRange(-2147483648LL, 2147483647LL);
}

// element is an index into presetPositions, not a byte offset: it is multiplied by the four bytes
// of an int32, so element 2 lies 8 bytes past the start of the array. It must stay within the
// array, and the array's elements must stay 32 bits wide.
ParameterSetting PresetPosition(std::uint16_t key, const char* name, const char* displayName, std::size_t element) {
    return {Signed32(key, name, displayName, ConversionMeasure::Distance, ConverterUnit::EncoderCounts),
            RecordField::Of<std::int32_t>(offsetof(ZORV_LcdMoveParams, presetPositions) +
                                          element * sizeof(std::int32_t))};
}

}  // namespace

// The leaves carry no group, as rootName supplies it: "jogStepSize" becomes "knob.jogStepSize".
// Keys 5, 6 and 7 map to array elements 0, 1 and 2. Both discrete settings start at 1, so a 0 in
// the record has no text.
ParameterFeatureDescriptor LcdMoveParamsDeviceFeature::Descriptor() {
    using R = ZORV_LcdMoveParams;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    // withChannelWord is left at its default here, unlike in the display feature, which sets it to
    // false. Designated initializers must follow the order in which the struct declares its
    // members.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_LCDMOVEPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_LCDMOVEPARAMS,
        .getId = Ids::HCMSG_MOT_GET_LCDMOVEPARAMS,
        .getMessageName = "HCMSG_MOT_GET_LCDMOVEPARAMS",
        .notificationId = ZORV_NotificationId_LcdMoveParamsChanged,
        .rootName = "knob",
        .rootDisplayName = "Knob",
        .settings =
            {
                {Signed32(0, "acceleration", "Acceleration", ConversionMeasure::Acceleration,
                          ConverterUnit::EncoderCountsPerCyclePerCycle),
                 RecordField::Of<std::int32_t>(offsetof(R, acceleration))},
                {Signed32(1, "jogStepSize", "Jog Step Size", ConversionMeasure::Distance,
                          ConverterUnit::EncoderCounts),
                 RecordField::Of<std::int32_t>(offsetof(R, jogStepSize))},
                {SettingDefinition::Integer(2, "jogStopMode", "Jog Stop Mode")
                     .WithDiscreteValues({{1, "Immediate"}, {2, "Profiled"}}),
                 RecordField::Of<std::uint16_t>(offsetof(R, jogStopMode))},
                {SettingDefinition::Integer(3, Names::Mode, Display::Mode)
                     .WithDiscreteValues({{1, "Velocity"}, {2, "Jog"}}),
                 RecordField::Of<std::uint16_t>(offsetof(R, knobMode))},
                {Signed32(4, "maxVelocity", "Max. Velocity", ConversionMeasure::Velocity,
                          ConverterUnit::EncoderCountsPerCycle),
                 RecordField::Of<std::int32_t>(offsetof(R, maxVelocity))},
                PresetPosition(5, Names::PresetPosition1, Display::PresetPosition1, 0),
                PresetPosition(6, Names::PresetPosition2, Display::PresetPosition2, 1),
                PresetPosition(7, Names::PresetPosition3, Display::PresetPosition3, 2),
            },
    };
}

// The base takes its own copy of the command pointer by move, so the parameter is empty
// afterwards.
LcdMoveParamsDeviceFeature::LcdMoveParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
