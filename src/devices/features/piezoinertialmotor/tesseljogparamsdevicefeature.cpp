/*
 * Maps the five fields of a jog record to settings and gives that table to the shared base class
 * at construction. Reads and writes then go through the base's GetParams and SetParams, so what is
 * particular to jogs sits in the table.
 */
#include "devices/features/piezoinertialmotor/tesseljogparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

ParameterFeatureDescriptor TesselJogParamsDeviceFeature::Descriptor() {
    using R = ZORV_PZIM_TesselJogParams;
    // Steps and steps per second have no unit name of their own.
    constexpr ZORV_Unit steps = 20;
    ParameterFeatureDescriptor descriptor = SubmessageDescriptor(
        0x2D, "SUBMSG_PZMOT_GET_TESSELJOGPARAMS", ZORV_NotificationId_PiezoInertialMotorTesselJogParamsChanged);
    descriptor.rootName = Settings::CommonNames::Jog;
    descriptor.rootDisplayName = Settings::CommonDisplayNames::Jog;
    // The first number is the key of a setting, and the field type must match the width of the
    // member at that offset. The acceleration may reach 100000, which needs its 32-bit field
    // because 16 bits end at 65535. The mode has no text for 0, so a zeroed record holds a mode
    // outside the list.
    descriptor.settings = {
        {SettingDefinition::Integer(0, Settings::CommonNames::Mode, Settings::CommonDisplayNames::Mode)
             .WithDiscreteValues({{1, "Continuous"}, {2, "Single Step"}}),
         RecordField::Of<std::uint16_t>(offsetof(R, mode))},
        {SettingDefinition::Integer(1, "forwardSize", "Forward Size").WithUnits(1, steps).WithRange(1, 2000),
         RecordField::Of<std::uint32_t>(offsetof(R, forwardStepSize))},
        {SettingDefinition::Integer(2, "reverseSize", "Reverse Size").WithUnits(1, steps).WithRange(1, 2000),
         RecordField::Of<std::uint32_t>(offsetof(R, reverseStepSize))},
        {SettingDefinition::Integer(3, "stepRate", "Step Rate").WithUnits(2, steps).WithRange(1, 2000),
         RecordField::Of<std::uint32_t>(offsetof(R, stepRate))},
        {SettingDefinition::Integer(4, "stepAcceleration", "Step Acceleration")
             .WithUnits(3, steps)
             .WithRange(1, 100000),
         RecordField::Of<std::uint32_t>(offsetof(R, stepAcceleration))},
    };
    return descriptor;
}

// The table depends on no argument, so each instance gets the same settings and ranges.
TesselJogParamsDeviceFeature::TesselJogParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
