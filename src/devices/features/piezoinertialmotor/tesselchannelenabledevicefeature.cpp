/*
 * Lets a product choose which channel enable modes it accepts, and refuses the others before a
 * send. The constructor turns the product's list into a SupportedModes, which feeds both the
 * setting's choices in Descriptor and the test in CheckBeforeSend, so what is offered and what is
 * accepted cannot drift apart.
 */
#include "devices/features/piezoinertialmotor/tesselchannelenabledevicefeature.h"

#include <cstdint>
#include <utility>

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The values are a list, not a bit mask: 3 is channel 3 alone, while channels 1 and 2 together are
// 5.
const DiscreteValues& TesselChannelEnableDeviceFeature::ModeTexts() {
    static const DiscreteValues texts{{0, "None"},      {1, "Channel 1"},       {2, "Channel 2"},
                                      {3, "Channel 3"}, {4, "Channel 4"},       {5, "Channel 1 and 2"},
                                      {6, "Channel 3 and 4"}};
    return texts;
}

ParameterFeatureDescriptor TesselChannelEnableDeviceFeature::Descriptor(const SupportedModes& supported) {
    // The final false leaves out the channel word, as the record itself names the channels.
    ParameterFeatureDescriptor descriptor =
        SubmessageDescriptor(0x2B, "SUBMSG_PZMOT_GET_TESSELCHANNELNELENABLEMODE",
                             ZORV_NotificationId_PiezoInertialMotorTesselChannelEnableChanged, false);
    descriptor.rootName = "channel";
    descriptor.rootDisplayName = "Active Channel";
    descriptor.settings = {
        {SettingDefinition::Integer(0, "channel", "Channel").WithDiscreteValues(supported.Offered()),
         RecordField::Of<std::uint16_t>(0)},
    };
    return descriptor;
}

TesselChannelEnableDeviceFeature::TesselChannelEnableDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command,
    std::vector<ZORV_PZIM_TesselChannelEnableMode> supportedModes)
    : TesselChannelEnableDeviceFeature(std::move(requiredFirmwareVersion), std::move(command),
                                       SupportedModes(std::move(supportedModes), ModeTexts())) {}

// The base is built first and reads supported for its descriptor; only then is it moved into the
// member.
TesselChannelEnableDeviceFeature::TesselChannelEnableDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command,
    SupportedModes supported)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor(supported)),
      supported_(std::move(supported)) {}

// With modes 1 and 5 supported, the bytes 05 00 read as 5 and pass, while 02 00 gives
// InvalidArgument.
ResultCode TesselChannelEnableDeviceFeature::CheckBeforeSend(ParamsIndex, std::span<const std::byte> record) {
    return supported_.SupportsWordAt(record, 0) ? ResultCode::Success : ResultCode::InvalidArgument;
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
