/*
 * Describes the panel record of one channel as six settings in two groups, one for the controls
 * and one for the display. The base class receives the table at construction and serves the
 * header's typed Get and Set, which exchange the record as a whole.
 */
#include "devices/features/piezoinertialmotor/tesselmmiparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/framework/commonsettingnames.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

ParameterFeatureDescriptor TesselMmiParamsDeviceFeature::Descriptor() {
    using R = ZORV_PZIM_TesselMmiParams;
    using Converters::ConversionMeasure;
    using Converters::ConverterUnit;
    namespace Names = Settings::CommonNames;
    namespace DisplayNames = Settings::CommonDisplayNames;
    // Two groups, so the group is part of each leaf and there is no root.
    const std::string controls = "deviceControls.";
    // The bar divides the levels of a display text as the dot divides those of a name: the step
    // rate is named deviceControls.maxStepRate and shown as Device Controls|Maximum Step Rate.
    // Both prefixes are std::string objects so that + can join a literal to them.
    const std::string controlsDisplay = "Device Controls|";
    ParameterFeatureDescriptor descriptor = SubmessageDescriptor(0x15, "SUBMSG_PZMOT_GET_TESSELMMIPARAMS",
                                                                 ZORV_NotificationId_TesselMmiParamsChanged);
    // The keys do not follow the groups: brightness has key 3, between settings of the controls.
    // Brightness is a 16-bit field while the step rate and the presets are signed 32-bit ones, so
    // a field type has to stay with its offset when entries are moved. The preset positions are
    // given no range, so this table sets no limit on them and does not exclude negative positions.
    descriptor.settings = {
        {SettingDefinition::Integer(0, controls + "joystickMode", controlsDisplay + "Joy Stick Mode")
             .WithDiscreteValues({{1, "Controls Velocity"}, {2, "Jogs"}, {3, "Goes to Position"}}),
         RecordField::Of<std::uint16_t>(offsetof(R, joystickMode))},
        {SettingDefinition::Integer(1, controls + Names::DirectionSense, controlsDisplay + DisplayNames::DirectionSense)
             .WithDiscreteValues({{0, "Disabled"}, {1, "Positive"}, {2, "Negative"}}),
         RecordField::Of<std::uint16_t>(offsetof(R, directionSense))},
        {SettingDefinition::Integer(2, controls + "maxStepRate", controlsDisplay + "Maximum Step Rate")
             .WithUnits(ConversionMeasure::Velocity, ConverterUnit::EncoderCountsPerCycle)
             .WithRange(1, 2000),
         RecordField::Of<std::int32_t>(offsetof(R, maxStepRate))},
        {SettingDefinition::Integer(3, std::string("deviceDisplay.") + Names::Brightness,
                                    std::string("Device Display|") + DisplayNames::Brightness)
             .WithUnits(ConversionMeasure::Brightness, ConverterUnit::Unspecified)
             .WithRange(0, 100),
         RecordField::Of<std::uint16_t>(offsetof(R, displayBrightness))},
        {SettingDefinition::Integer(4, controls + "presetPos1", controlsDisplay + "Preset Position 1")
             .WithUnits(ConversionMeasure::Distance, ConverterUnit::EncoderCounts),
         RecordField::Of<std::int32_t>(offsetof(R, presetPosition1))},
        {SettingDefinition::Integer(5, controls + "presetPos2", controlsDisplay + "Preset Position 2")
             .WithUnits(ConversionMeasure::Distance, ConverterUnit::EncoderCounts),
         RecordField::Of<std::int32_t>(offsetof(R, presetPosition2))},
    };
    return descriptor;
}

// The table needs nothing from the arguments, so it is the same for each channel that is
// constructed.
TesselMmiParamsDeviceFeature::TesselMmiParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
