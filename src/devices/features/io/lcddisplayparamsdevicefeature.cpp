/*
 * Describes the knob sensitivity and three display settings as one table, which the constructor
 * hands to the generic parameter feature. Each entry pairs a setting definition (key, name, unit,
 * range) with the place of its value in ZORV_LcdDisplayParams. The class itself adds only typed
 * get and set calls that forward to the base.
 */
#include "devices/features/io/lcddisplayparamsdevicefeature.h"

#include <cstddef>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {

using Converters::ConversionMeasure;
using Converters::ConverterUnit;

}  // namespace

// Sensitivity spans its whole signed 16-bit field and timeout its whole unsigned one, while
// brightness and dim level stop at 100 although their fields could hold 65535. offsetof gives only
// the place of a field, so the type given to RecordField::Of must change together with the field's
// type.
ParameterFeatureDescriptor LcdDisplayParamsDeviceFeature::Descriptor() {
    using R = ZORV_LcdDisplayParams;
    // Two groups of the feature's own, so the leaves carry them and the root
    // is empty.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_LCDDISPLAYPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_LCDDISPLAYPARAMS,
        .getId = Ids::HCMSG_MOT_GET_LCDDISPLAYPARAMS,
        .getMessageName = "HCMSG_MOT_GET_LCDDISPLAYPARAMS",
        .notificationId = ZORV_NotificationId_LcdDisplayParamsChanged,
        .withChannelWord = false,
        .settings =
            {
                {SettingDefinition::Integer(0, "knob.sensitivity", "Knob|Sensitivity").WithRange(-32768, 32767),
                 RecordField::Of<std::int16_t>(offsetof(R, knobSensitivity))},
                {SettingDefinition::Integer(1, "lcdDisplay.brightness", "LCD Display|Brightness")
                     .WithUnits(ConversionMeasure::Brightness, ConverterUnit::Unspecified)
                     .WithRange(0, 100),
                 RecordField::Of<std::uint16_t>(offsetof(R, displayBrightness))},
                {SettingDefinition::Integer(2, "lcdDisplay.timeout", "LCD Display|Timeout")
                     .WithUnits(ConversionMeasure::Time, ConverterUnit::Minutes)
                     .WithRange(0, 65535),
                 RecordField::Of<std::uint16_t>(offsetof(R, displayTimeout))},
                {SettingDefinition::Integer(3, "lcdDisplay.dimLevel", "LCD Display|Dim Level")
                     .WithUnits(ConversionMeasure::Brightness, ConverterUnit::Unspecified)
                     .WithRange(0, 100),
                 RecordField::Of<std::uint16_t>(offsetof(R, displayDimLevel))},
            },
    };
}

// Descriptor() is static, so it can be called here before the base is constructed.
LcdDisplayParamsDeviceFeature::LcdDisplayParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features
