/*
 * Describes the jog record of one stage channel as a request message plus a table of settings,
 * each tying a name, unit and range to a field of the record. Descriptor builds that table and the
 * constructor hands it to the base class, which does the work behind GetJogParams and
 * SetJogParams. This class adds no check of its own before a send.
 */
#include "devices/features/piezoinertialmotor/jogparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The settings are numbered 0 to 6 in table order. offsetof follows a field if the record is
// rearranged, but the type given to Of must be kept in step by hand: mode is 16 bits wide and the
// others 32, so reading mode as 32 bits would take in the two bytes after it.
ParameterFeatureDescriptor JogParamsDeviceFeature::Descriptor() {
    using R = ZORV_PZIM_JogParams;
    // Open-loop fields use unit 20 and closed-loop fields millimetres. In both groups the first
    // WithUnits argument is 1 for the step size, 2 for the velocity and 3 for the acceleration.
    constexpr ZORV_Unit steps = 20;
    constexpr auto millimetres = static_cast<ZORV_Unit>(Converters::ConverterUnit::Millimetres);
    ParameterFeatureDescriptor descriptor = SubmessageDescriptor(
        0x44, "Get_PZMOT_JogParams", ZORV_NotificationId_PiezoInertialMotorJogParamsChanged);
    descriptor.rootName = Settings::CommonNames::Jog;
    descriptor.rootDisplayName = Settings::CommonDisplayNames::Jog;
    // The closed-loop fields are read as unsigned 32 bits: their settings
    // show a negative value the controller reports as its bit pattern.
    descriptor.settings = {
        {SettingDefinition::Integer(0, Settings::CommonNames::Mode, Settings::CommonDisplayNames::Mode)
             .WithDiscreteValues({{1, "Continuous"}, {2, "Single Step"}}),
         RecordField::Of<std::uint16_t>(offsetof(R, mode))},
        {SettingDefinition::Integer(1, "openLoopStepSize", "Open Loop Step Size").WithUnits(1, steps).WithRange(1, 20000),
         RecordField::Of<std::uint32_t>(offsetof(R, openLoopStepSize))},
        {SettingDefinition::Integer(2, "openLoopMaxVelocity", "Open Loop Max. Velocity")
             .WithUnits(2, steps)
             .WithRange(800, 20000),
         RecordField::Of<std::uint32_t>(offsetof(R, openLoopMaxVelocity))},
        {SettingDefinition::Integer(3, "openLoopAcceleration", "Open Loop Acceleration")
             .WithUnits(3, steps)
             .WithRange(1, 20000),
         RecordField::Of<std::uint32_t>(offsetof(R, openLoopAcceleration))},
        {SettingDefinition::Integer(4, "closedLoopStepSize", "Closed Loop Step Size")
             .WithUnits(1, millimetres)
             .WithRange(0, 2000000),
         RecordField::Of<std::uint32_t>(offsetof(R, closedLoopStepSize))},
        {SettingDefinition::Integer(5, "closedLoopMaxVelocity", "Closed Loop Max. Velocity")
             .WithUnits(2, millimetres)
             .WithRange(0, 20000000),
         RecordField::Of<std::uint32_t>(offsetof(R, closedLoopMaxVelocity))},
        {SettingDefinition::Integer(6, "closedLoopAcceleration", "Closed Loop Acceleration")
             .WithUnits(3, millimetres)
             .WithRange(0, 1000000000),
         RecordField::Of<std::uint32_t>(offsetof(R, closedLoopAcceleration))},
    };
    return descriptor;
}

// Descriptor must stay static: it runs while the base's arguments are evaluated, before any part
// of this object exists.
JogParamsDeviceFeature::JogParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                               std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
