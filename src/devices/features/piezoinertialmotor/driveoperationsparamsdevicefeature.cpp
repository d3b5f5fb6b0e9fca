/*
 * Describes the drive operation record as three ranged settings: the maximum voltage, the step
 * rate and the step acceleration. Descriptor takes the sub-message details, names the group and
 * binds each setting to its field, and the constructor gives the table to the base class. The
 * voltage has a named unit, while the two step settings share one numeric unit.
 */
#include "devices/features/piezoinertialmotor/driveoperationsparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace {

constexpr std::uint16_t DriveOperationsSubmessageId = 0x07;
// Steps and steps per second have no unit name of their own.
constexpr auto DriveOperationsStepUnit = static_cast<Converters::ConverterUnit>(20);

}  // namespace

// Rate and acceleration use the same unit value, so only the measure, velocity or acceleration,
// tells them apart. The field types follow the record: 16 bits for the voltage and 32 for the
// other two. A wrong width would read or write a neighbouring member's bytes.
ParameterFeatureDescriptor DriveOperationsParamsDeviceFeature::Descriptor() {
    using R = ZORV_PZIM_DriveOperationsParams;
    using Converters::ConversionMeasure;
    ParameterFeatureDescriptor descriptor =
        SubmessageDescriptor(DriveOperationsSubmessageId, "SUBMSG_PZMOT_GET_DRIVEOPERATIONSPARAMS",
                             ZORV_NotificationId_PiezoInertialMotorDriveOperationsParamsChanged);
    // The group name is given in full here, and the settings below carry only their last part, so
    // stepRate becomes drive.stepRate.
    descriptor.rootName = "drive";
    descriptor.rootDisplayName = "Drive";
    descriptor.settings = {
        {SettingDefinition::Integer(0, Settings::CommonNames::MaximumVoltage,
                                    Settings::CommonDisplayNames::MaximumVoltage)
             .WithUnits(ConversionMeasure::Voltage, Converters::ConverterUnit::Volts)
             .WithRange(85, 125),
         RecordField::Of<std::uint16_t>(offsetof(R, maximumVoltage))},
        {SettingDefinition::Integer(1, "stepRate", "Step Rate")
             .WithUnits(ConversionMeasure::Velocity, DriveOperationsStepUnit)
             .WithRange(1, 2000),
         RecordField::Of<std::uint32_t>(offsetof(R, stepRate))},
        {SettingDefinition::Integer(2, "stepAcceleration", "Step Acceleration")
             .WithUnits(ConversionMeasure::Acceleration, DriveOperationsStepUnit)
             .WithRange(1, 100000),
         RecordField::Of<std::uint32_t>(offsetof(R, stepAcceleration))},
    };
    return descriptor;
}

// Both arguments are moved on, so the base takes over this object's share of the command.
DriveOperationsParamsDeviceFeature::DriveOperationsParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
