/*
 * Describes the trigger output record as eight settings: start, interval and pulse count for each
 * direction, then the cycle count and the pulse width, which are common to both. The description
 * is built without an instance, and the constructor hands it to the base class.
 */
#include "devices/features/piezoinertialmotor/tesseltriggerparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

ParameterFeatureDescriptor TesselTriggerParamsDeviceFeature::Descriptor() {
    using R = ZORV_PZIM_TesselTriggerParams;
    constexpr ZORV_Unit deviceUnits = 20;
    // The largest signed 32-bit value. For the positions and intervals it is the top of their
    // field; the unsigned counts could hold twice as much, so there it keeps the settings to the
    // lower half.
    constexpr std::int64_t highest = 2147483647;
    // The misspelt subgroup is the name applications address.
    const auto leaf = [](const char* name) { return std::string("triggerOuput.") + name; };
    // Together with the root, leaf("pulseWidth") gives io.triggerOuput.pulseWidth, and the display
    // text is joined in the same way with a bar. The prefix is made a std::string first because a
    // literal and a const char* cannot be added.
    const auto display = [](const char* name) { return std::string("Trigger Ouput|") + name; };
    ParameterFeatureDescriptor descriptor =
        SubmessageDescriptor(0x19, "SUBMSG_PZMOT_GET_TESSELTRIGGERPARAMS",
                             ZORV_NotificationId_PiezoInertialMotorTesselTriggerParamsChanged);
    descriptor.rootName = Settings::CommonNames::Group_Io;
    // The start positions are signed in the record, yet their range begins at 0, so the settings
    // do not offer negative ones. The pulse and cycle counts are given no units. The pulse width
    // begins at 1, which puts a width of 0 outside its range.
    descriptor.rootDisplayName = Settings::CommonDisplayNames::Group_Io;
    // The pulse counts take a minimum of 0 as the cycles do: without it -1
    // would go out as 4294967295 pulses.
    descriptor.settings = {
        {SettingDefinition::Integer(0, leaf("startPositionForward"), display("Forward Start Position"))
             .WithUnits(0, deviceUnits)
             .WithRange(0, highest),
         RecordField::Of<std::int32_t>(offsetof(R, startPositionForward))},
        {SettingDefinition::Integer(1, leaf("intervalForward"), display("Forward Interval"))
             .WithUnits(1, deviceUnits)
             .WithRange(0, highest),
         RecordField::Of<std::int32_t>(offsetof(R, intervalForward))},
        {SettingDefinition::Integer(2, leaf("numberPulsesForward"), display("Number of forward steps"))
             .WithRange(0, highest),
         RecordField::Of<std::uint32_t>(offsetof(R, numberPulsesForward))},
        {SettingDefinition::Integer(3, leaf("startPositionReverse"), display("Reverse Start Position"))
             .WithUnits(0, deviceUnits)
             .WithRange(0, highest),
         RecordField::Of<std::int32_t>(offsetof(R, startPositionReverse))},
        {SettingDefinition::Integer(4, leaf("intervalReverse"), display("Reverse Interval"))
             .WithUnits(1, deviceUnits)
             .WithRange(0, highest),
         RecordField::Of<std::int32_t>(offsetof(R, intervalReverse))},
        {SettingDefinition::Integer(5, leaf("numberPulsesReverse"), display("Number of reverse steps"))
             .WithRange(0, highest),
         RecordField::Of<std::uint32_t>(offsetof(R, numberPulsesReverse))},
        {SettingDefinition::Integer(6, leaf("numberCycles"), display("Number of cycles")).WithRange(0, highest),
         RecordField::Of<std::uint32_t>(offsetof(R, numberCycles))},
        {SettingDefinition::Integer(7, leaf("pulseWidth"), display("Pulse Width"))
             .WithUnits(6, 11)
             .WithRange(1, 1000000),
         RecordField::Of<std::uint32_t>(offsetof(R, pulseWidth))},
    };
    return descriptor;
}

// The version and the command are moved straight on to the base, so the parameters are empty or
// unspecified afterwards and must not be used in a body added here.
TesselTriggerParamsDeviceFeature::TesselTriggerParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
