/*
 * Ties a packed test record to the settings framework and writes the matching packets byte by
 * byte. The descriptor hands the base class the message ids and each setting's place in the
 * record, and the constructor keeps the same ids in messages_ for the packet builders, so the
 * feature and the scripted packets agree. GET and SET images differ only in id and routing bytes
 * and share DataPacket, while a request carries no data.
 */
#include "support/testparamsdevicefeature.h"

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <utility>

#include "devices/features/framework/settingdefinition.h"

namespace Corvelin::MotionControl::Testing {

namespace {

using Devices::Features::ParameterFeatureDescriptor;
using Devices::Features::RecordField;
using Devices::Features::SettingDefinition;

// The channel byte and the zero byte after it, which precede the record and count as data in the
// length field.
constexpr std::size_t ChannelWordLength = 2;

// Pairs each setting with the offset of its field in the packed record: mode 0, offset 2, enabled
// 6, gain 7, label 11, serialNumber 35. The field width must match the member's size; gain is a
// float but is described by its four raw bytes as a uint32.
ParameterFeatureDescriptor Descriptor(std::string rootName, std::string rootDisplayName,
                                      const TestParamsDeviceFeature::Messages& messages) {
    using R = TestParams;
    return ParameterFeatureDescriptor{
        .setId = messages.set,
        .requestId = messages.request,
        .getId = messages.get,
        .getMessageName = "test GET",
        .notificationId = messages.changed,
        .rootName = std::move(rootName),
        .rootDisplayName = std::move(rootDisplayName),
        .settings =
            {
                {SettingDefinition::Integer(TestParamsDeviceFeature::Mode, "mode", "Mode")
                     .WithDiscreteValues({{1, "Forward"}, {2, "Reverse"}}),
                 RecordField::Of<std::uint16_t>(offsetof(R, mode))},
                {SettingDefinition::Integer(TestParamsDeviceFeature::Offset, "offset", "Offset")
                     .WithUnits(Devices::Converters::ConversionMeasure::Distance,
                                Devices::Converters::ConverterUnit::EncoderCounts)
                     .WithRange(-1000, 1000),
                 RecordField::Of<std::int32_t>(offsetof(R, offset))},
                {SettingDefinition::Boolean(TestParamsDeviceFeature::Enabled, "enabled", "Enabled"),
                 RecordField::Of<std::uint8_t>(offsetof(R, enabled))},
                {SettingDefinition::Float(TestParamsDeviceFeature::Gain, "gain", "Gain").WithFloatRange(0.0f, 100.0f),
                 RecordField::Of<std::uint32_t>(offsetof(R, gain))},
                // 23 characters and the terminator.
                {SettingDefinition::String(TestParamsDeviceFeature::Label, "label", "Label"),
                 RecordField::Text(offsetof(R, label), sizeof(R::label) - 1)},
                {SettingDefinition::Integer(TestParamsDeviceFeature::SerialNumber, "serialNumber", "Serial Number")
                     .AsReadOnly()
                     .WithRange(0, 4294967295LL),
                 RecordField::Of<std::uint32_t>(offsetof(R, serialNumber))},
            },
    };
}

}  // namespace

// The base class is built before messages_, so the descriptor has to be made from the messages
// parameter and not from the member.
TestParamsDeviceFeature::TestParamsDeviceFeature(std::string rootName, std::string rootDisplayName,
                                                 Messages messages,
                                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(Devices::FirmwareVersion(), std::move(command),
                       Descriptor(std::move(rootName), std::move(rootDisplayName), messages)),
      messages_(messages) {}

// Six bytes, low byte of the id first. With request id 0x7F01, address 0x50 and channel 1 the
// result is 01 7F 01 00 50 01.
Bytes TestParamsDeviceFeature::RequestPacket(std::uint8_t address, std::uint8_t channel) const {
    return Bytes{static_cast<std::byte>(messages_.request & 0xFF), static_cast<std::byte>(messages_.request >> 8),
                 static_cast<std::byte>(channel),                 std::byte{0},
                 static_cast<std::byte>(address),                 std::byte{0x01}};
}

// The controller is the source here, and the host's 0x01 becomes 0x81 because the high bit of the
// destination marks that data follows the header.
Bytes TestParamsDeviceFeature::GetPacket(std::uint8_t address, const TestParams& record, std::uint8_t channel) const {
    return DataPacket(messages_.get, std::byte{0x81}, static_cast<std::byte>(address), record, channel);
}

// The reverse direction of GetPacket: address 0x50 goes out as destination 0xD0, with the host's
// 0x01 as source.
Bytes TestParamsDeviceFeature::SetPacket(std::uint8_t address, const TestParams& record, std::uint8_t channel) const {
    return DataPacket(messages_.set, static_cast<std::byte>(address | 0x80), std::byte{0x01}, record, channel);
}

Bytes TestParamsDeviceFeature::DataPacket(std::uint16_t id, std::byte destination, std::byte source,
                                          const TestParams& record, std::uint8_t channel) const {
    // 2 + 39 = 41, so the length bytes are 29 00. The six header bytes before the channel word are
    // not counted, which makes the whole packet 47 bytes.
    constexpr std::size_t DataLength = ChannelWordLength + RecordLength;
    Bytes packet{static_cast<std::byte>(id & 0xFF),
                 static_cast<std::byte>(id >> 8),
                 static_cast<std::byte>(DataLength & 0xFF),
                 static_cast<std::byte>(DataLength >> 8),
                 destination,
                 source,
                 static_cast<std::byte>(channel),
                 std::byte{0}};
    // Grown first and copied after: GCC 12 misreads a range insert here as
    // reading past the eight header bytes.
    const std::size_t headerLength = packet.size();
    packet.resize(headerLength + RecordLength);
    // The record is copied as it lies in memory, so the wire image relies on the struct being
    // packed and on a little-endian host.
    std::memcpy(packet.data() + headerLength, &record, RecordLength);
    return packet;
}

// Values are stored without range checks, so a mode of 9 or an offset of 5000 ends up in the
// record unchanged.
TestParams MakeTestParams(std::uint16_t mode, std::int32_t offset, bool enabled, float gain, const std::string& label,
                          std::uint32_t serialNumber) {
    TestParams record;
    // Clears the label's unused tail, so that records made from equal arguments are equal byte for
    // byte.
    std::memset(&record, 0, sizeof(record));
    record.mode = mode;
    record.offset = offset;
    record.enabled = enabled ? 1 : 0;
    record.gain = gain;
    // Copies at most 23 bytes: a label of 30 is cut to 23, and the last byte keeps its zero as the
    // terminator.
    std::memcpy(record.label, label.data(), std::min(label.size(), sizeof(record.label) - 1));
    record.serialNumber = serialNumber;
    return record;
}

}  // namespace Corvelin::MotionControl::Testing
