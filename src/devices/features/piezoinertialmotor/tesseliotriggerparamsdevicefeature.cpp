/*
 * Describes the record of the two trigger lines as four settings and refuses records whose modes
 * the product lacks. The public constructor checks the mode list against the table of texts; the
 * private one uses the result twice, to limit the choices of both mode settings and, kept in the
 * object, to test a record before it is sent. The settings and the test therefore work from the
 * same list.
 */
#include "devices/features/piezoinertialmotor/tesseliotriggerparamsdevicefeature.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

const DiscreteValues& TesselIoTriggerParamsDeviceFeature::ModeTexts() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The keys are the values held in the record and they leave a gap: 5 to 9 are no modes.
    static const DiscreteValues texts{{0, "Disabled"},
                                      {1, "General Purpose Input"},
                                      {2, "Trigger In - Relative Move"},
                                      {3, "Trigger In - Absolute Move"},
                                      {4, "Trigger In - Reset Count"},
                                      {10, "General Purpose Output"},
                                      {11, "Trigger Out - In Motion"},
                                      {12, "Trigger Out - At Max Rate"},
                                      {13, "Trigger Out - Position Step (forward)"},
                                      {14, "Trigger Out - Position Step (reverse)"},
                                      {15, "Trigger Out - Position Step Both"},
                                      {16, "Trigger Out - Forward Limit"},
                                      {17, "Trigger Out - Reverse Limit"},
                                      {18, "Trigger Out - Either Limit"}};
    return texts;
}

ParameterFeatureDescriptor TesselIoTriggerParamsDeviceFeature::Descriptor(const SupportedModes& supported) {
    using R = ZORV_PZIM_TesselIoTriggerParams;
    const DiscreteValues polarities{{1, "Active is Logic High"}, {2, "Active is Logic Low"}};
    // The trailing false goes with a record that names no channel.
    ParameterFeatureDescriptor descriptor = SubmessageDescriptor(
        0x17, "HCMSG_PZMOT_GET_PARAMS", ZORV_NotificationId_TesselIoTriggerParamsChanged, false);
    descriptor.rootName = Settings::CommonNames::Group_Io;
    descriptor.rootDisplayName = Settings::CommonDisplayNames::Group_Io;
    descriptor.settings = {
        {SettingDefinition::Integer(0, "io1.mode", "I/O 1|Mode").WithDiscreteValues(supported.Offered()),
         RecordField::Of<std::uint16_t>(offsetof(R, io1Mode))},
        {SettingDefinition::Integer(1, "io1.polarity", "I/O 1|Polarity").WithDiscreteValues(polarities),
         RecordField::Of<std::uint16_t>(offsetof(R, io1Polarity))},
        {SettingDefinition::Integer(2, "io2.mode", "I/O 2|Mode").WithDiscreteValues(supported.Offered()),
         RecordField::Of<std::uint16_t>(offsetof(R, io2Mode))},
        {SettingDefinition::Integer(3, "io2.polarity", "I/O 2|Polarity").WithDiscreteValues(polarities),
         RecordField::Of<std::uint16_t>(offsetof(R, io2Polarity))},
    };
    return descriptor;
}

// SupportedModes is built as an argument of the private constructor, so a mode without a text,
// such as 5, throws before the base is constructed.
TesselIoTriggerParamsDeviceFeature::TesselIoTriggerParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command,
    std::vector<ZORV_PZIM_TesselIoTriggerMode> supportedModes)
    : TesselIoTriggerParamsDeviceFeature(std::move(requiredFirmwareVersion), std::move(command),
                                         SupportedModes(std::move(supportedModes), ModeTexts())) {}

// The base is initialised first, so Descriptor still reads the full mode list before it is moved
// into supported_. Moving the list any earlier would leave nothing for the second use.
TesselIoTriggerParamsDeviceFeature::TesselIoTriggerParamsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command,
    SupportedModes supported)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor(supported)),
      supported_(std::move(supported)) {}

ResultCode TesselIoTriggerParamsDeviceFeature::CheckBeforeSend(ParamsIndex, std::span<const std::byte> record) {
    // The record carries both lines, so both modes must be supported even when the caller meant to
    // change just one. With 0, 1 and 2 supported, io1Mode 2 passes but io2Mode 11 does not, and
    // the result is InvalidArgument.
    const bool supported = supported_.SupportsWordAt(record, offsetof(ZORV_PZIM_TesselIoTriggerParams, io1Mode)) &&
                           supported_.SupportsWordAt(record, offsetof(ZORV_PZIM_TesselIoTriggerParams, io2Mode));
    return supported ? ResultCode::Success : ResultCode::InvalidArgument;
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
