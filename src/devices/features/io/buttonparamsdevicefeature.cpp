/*
 * Describes the button record as a table of message ids and five settings, from which the generic
 * ParameterFeature does the reading and writing. Each setting is tied to one field of
 * ZORV_ButtonParams by offset and type. The read-only mask is used once, while the table is built
 * at construction, so it cannot change afterwards.
 */
#include "devices/features/io/buttonparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {

// Milliseconds: a unit without a name of its own.
constexpr ZORV_Unit ProgramTimeUnit = 15;

// Bits count from 0: a value of 8 has bit 3 set and bit 4 clear. `bit` must be less than the width
// of unsigned.
bool IsBitSet(std::uint16_t value, std::uint16_t bit) { return ((static_cast<unsigned>(value) >> bit) & 1U) != 0; }

// The range is that of the 16-bit field behind the setting, so no accepted value is cut off when
// stored.
SettingDefinition ProgramTime(std::uint16_t key, const char* name, const char* displayName, bool readOnly) {
    SettingDefinition definition = SettingDefinition::Integer(key, name, displayName)
                                       .WithUnits(ZORV_ScaleType_Time, ProgramTimeUnit)
                                       .WithRange(0, 65535);
    definition.readOnly = readOnly;
    return definition;
}

// Allows the full range of the signed 32-bit field. The limits are written as 64-bit literals
// because 2147483648 does not fit a 32-bit integer before it is negated.
SettingDefinition PresetPosition(std::uint16_t key, const char* name, const char* displayName) {
    return SettingDefinition::Integer(key, name, displayName)
        .WithUnits(Converters::ConversionMeasure::Distance, Converters::ConverterUnit::Millimetres)
        .WithRange(-2147483648LL, 2147483647LL);
}

}  // namespace

// A mask bit has the number of the setting's key. Only bits 3 and 4 are looked at: 0x18 makes both
// program times read-only, 0x08 only that of button 1.
ParameterFeatureDescriptor ButtonParamsDeviceFeature::Descriptor(std::uint16_t readOnlyMask) {
    using R = ZORV_ButtonParams;
    // The offsets follow the record by themselves, but the type given to RecordField::Of does not
    // and must be changed together with the field.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_BUTTONPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_BUTTONPARAMS,
        .getId = Ids::HCMSG_MOT_GET_BUTTONPARAMS,
        .getMessageName = "HCMSG_MOT_GET_BUTTONPARAMS",
        .notificationId = ZORV_NotificationId_ButtonParamsChanged,
        .rootName = "buttons",
        .rootDisplayName = "Buttons",
        .settings =
            {
                {SettingDefinition::Integer(0, Settings::CommonNames::Mode, Settings::CommonDisplayNames::Mode)
                     .WithDiscreteValues({{1, "Jog"}, {2, "Move To Preset Position"}}),
                 RecordField::Of<std::uint16_t>(offsetof(R, mode))},
                {PresetPosition(1, "button1PresetPosition", "Button 1 Preset Position"),
                 RecordField::Of<std::int32_t>(offsetof(R, button1PresetPosition))},
                {PresetPosition(2, "button2PresetPosition", "Button 2 Preset Position"),
                 RecordField::Of<std::int32_t>(offsetof(R, button2PresetPosition))},
                {ProgramTime(3, "button1PresetPositionProgramTime", "Button 1 Preset Position Program Time",
                             IsBitSet(readOnlyMask, 3)),
                 RecordField::Of<std::uint16_t>(offsetof(R, button1PresetPositionProgramTime))},
                {ProgramTime(4, "button2PresetPositionProgramTime", "Button 2 Preset Position Program Time",
                             IsBitSet(readOnlyMask, 4)),
                 RecordField::Of<std::uint16_t>(offsetof(R, button2PresetPositionProgramTime))},
            },
    };
}

// The mask is not kept; only the descriptor built from it reaches the base class.
ButtonParamsDeviceFeature::ButtonParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                                     std::uint16_t readOnlyMask)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor(readOnlyMask)) {}

}  // namespace Corvelin::MotionControl::Devices::Features
