/*
 * Translates the I/O settings between the struct callers use, with a byte for each flag, and the
 * packed 8-byte payload the controller uses. A set is first checked against the selector values
 * this product supports, then packed. A reply is unpacked into a struct and handed to the base
 * class as a record. One table of bit positions drives both directions, so packing and unpacking
 * cannot disagree about where a flag lives.
 */
#include "devices/features/tracking/orbisenseulvaroiosettingsdevicefeature.h"

#include <algorithm>
#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace {

// Bytes 0, 2, 4, 6 and 7 carry data; 1, 3 and 5 are sent as zero.
constexpr std::uint16_t UlvaroPayloadLength = 8;

// Where each field travels: a whole payload byte for the selectors, one
// bit of a payload byte for the others.
constexpr std::size_t UlvaroSelector1Byte = 0;
constexpr std::size_t UlvaroSelector2Byte = 2;

// Links one flag in the struct to one bit in the payload. The flag must be a single byte, since it
// is read and written through a byte pointer.
struct UlvaroBit {
    std::size_t recordOffset;
    std::size_t payloadByte;
    std::uint8_t bit;
};

// Flags may share a payload byte: with both channel ranges at 1, byte 4 gets bits 0 and 4, which
// is 0x11. Two rows must not name the same bit.
constexpr UlvaroBit UlvaroBits[] = {
    {offsetof(ZORV_PZ_OrbisenseUlvaroIoSettings, signalSource), 6, 0},
    {offsetof(ZORV_PZ_OrbisenseUlvaroIoSettings, signalSourceBoost), 7, 0},
    {offsetof(ZORV_PZ_OrbisenseUlvaroIoSettings, outputSignal), 6, 4},
    {offsetof(ZORV_PZ_OrbisenseUlvaroIoSettings, channel1SignalRange), 4, 0},
    {offsetof(ZORV_PZ_OrbisenseUlvaroIoSettings, channel2SignalRange), 4, 4},
};

}  // namespace

// Only the five flags become settings. The selectors have none, so they change only through a
// whole record.
ParameterFeatureDescriptor OrbisenseUlvaroIoSettingsDeviceFeature::Descriptor() {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    namespace Names = Settings::CommonNames;
    namespace Display = Settings::CommonDisplayNames;
    namespace Keys = OrbisenseUlvaroIoSettingsSettingsKeys;
    using Record = ZORV_PZ_OrbisenseUlvaroIoSettings;
    const auto flag = [](std::uint16_t key, const char* name, const char* display, std::size_t offset,
                         DiscreteValues values) {
        return ParameterSetting{SettingDefinition::Integer(key, name, display).WithDiscreteValues(std::move(values)),
                                RecordField::Of<std::uint8_t>(offset)};
    };
    // Used for both channels; the helper takes its list by value, so each call gets its own copy.
    const DiscreteValues ranges{{0, "75V"}, {1, "150V"}};
    // The payload length is given because the packed form is not a plain copy of the struct.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_OB_SET_ULVAROIOSETTINGS,
        .requestId = Ids::HCMSG_OB_REQ_ULVAROIOSETTINGS,
        .getId = Ids::HCMSG_OB_GET_ULVAROIOSETTINGS,
        .getMessageName = "HCMSG_OB_GET_ULVAROIOSETTINGS",
        .notificationId = ZORV_NotificationId_OrbisenseUlvaroIoSettingsChanged,
        .withChannelWord = false,
        .rootName = Names::Group_Io,
        .rootDisplayName = Display::Group_Io,
        .settings = {flag(Keys::SignalSource, Names::SignalSource, Display::SignalSource,
                          offsetof(Record, signalSource), {{0, "Internal PIN"}, {1, "External IO1"}}),
                     flag(Keys::SignalSourceBoost, Names::SignalSourceBoost, Display::SignalSourceBoost,
                          offsetof(Record, signalSourceBoost), {{0, "Disabled"}, {1, "Enabled"}}),
                     flag(Keys::OutputSignal, Names::OutputSignal, Display::OutputSignal,
                          offsetof(Record, outputSignal), {{0, "Disabled"}, {1, "IO2"}}),
                     flag(Keys::Channel1SignalRange, Names::Channel1SignalRange, Display::Channel1SignalRange,
                          offsetof(Record, channel1SignalRange), ranges),
                     flag(Keys::Channel2SignalRange, Names::Channel2SignalRange, Display::Channel2SignalRange,
                          offsetof(Record, channel2SignalRange), ranges)},
        .payloadLength = UlvaroPayloadLength,
    };
}

// The two flags say which selector values this product can take; only the check before sending
// uses them.
OrbisenseUlvaroIoSettingsDeviceFeature::OrbisenseUlvaroIoSettingsDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, bool selector1ValueOneSupported, bool selector2ValueTwoSupported,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()),
      selector1ValueOneSupported_(selector1ValueOneSupported),
      selector2ValueTwoSupported_(selector2ValueTwoSupported) {}

// The payload must hold at least 8 bytes, as byte 7 is written through the table.
void OrbisenseUlvaroIoSettingsDeviceFeature::Pack(const ZORV_PZ_OrbisenseUlvaroIoSettings& settings,
                                                  std::span<std::byte> payload) {
    // Cleared first because the loop only sets bits; a leftover 1 would otherwise be sent as an
    // enabled flag.
    std::fill(payload.begin(), payload.end(), std::byte{0});
    payload[UlvaroSelector1Byte] = static_cast<std::byte>(settings.selector1);
    payload[UlvaroSelector2Byte] = static_cast<std::byte>(settings.selector2);
    const auto* record = reinterpret_cast<const std::uint8_t*>(&settings);
    for (const UlvaroBit& field : UlvaroBits) {
        if (record[field.recordOffset] != 1) {
            continue;  // only 1 sets the bit: 0, 2, ... leave it clear
        }
        // Starts from the byte as it stands, so a bit set by an earlier row survives. Signal
        // source gives byte 6 the value 0x01, and output signal then makes it 0x11.
        int bits = static_cast<int>(payload[field.payloadByte]);
        Utilities::ByteUtilities::SetAtIndex(bits, field.bit);
        payload[field.payloadByte] = static_cast<std::byte>(bits);
    }
}

// Needs at least 8 payload bytes, like packing.
ZORV_PZ_OrbisenseUlvaroIoSettings OrbisenseUlvaroIoSettingsDeviceFeature::Unpack(std::span<const std::byte> payload) {
    ZORV_PZ_OrbisenseUlvaroIoSettings settings{};
    // Everything but 1 reads as 2, including 0. Packing sends the selector unchanged, so a
    // selector of 3 would go out as 3 but come back as 2.
    settings.selector1 = payload[UlvaroSelector1Byte] == std::byte{1} ? 1 : 2;
    settings.selector2 = payload[UlvaroSelector2Byte] == std::byte{1} ? 1 : 2;
    auto* record = reinterpret_cast<std::uint8_t*>(&settings);
    for (const UlvaroBit& field : UlvaroBits) {
        const bool set = Utilities::ByteUtilities::AreBitsSetAtIndex(static_cast<int>(payload[field.payloadByte]),
                                                                     static_cast<std::int8_t>(field.bit));
        // Flags come out as exactly 0 or 1, so a flag of 2, packed as a clear bit, reads back as
        // 0.
        record[field.recordOffset] = set ? 1 : 0;
    }
    return settings;
}

// Refuses only selector 1 with value 1 and selector 2 with value 2, each when its support flag is
// false. Other values pass, even ones outside 1 and 2.
ResultCode OrbisenseUlvaroIoSettingsDeviceFeature::CheckBeforeSend(ParamsIndex, std::span<const std::byte> record) {
    const ZORV_PZ_OrbisenseUlvaroIoSettings settings = FromBytes(record);
    if ((settings.selector1 == 1 && !selector1ValueOneSupported_) ||
        (settings.selector2 == 2 && !selector2ValueTwoSupported_)) {
        return ResultCode::DeviceNotSupported;
    }
    return ResultCode::Success;
}

void OrbisenseUlvaroIoSettingsDeviceFeature::EncodePayload(ParamsIndex, std::span<const std::byte> record,
                                                           std::vector<std::byte>& payload) const {
    // Sized before packing, which writes by index and does not grow the vector.
    payload.resize(UlvaroPayloadLength);
    Pack(FromBytes(record), payload);
}

// There is one record, so the index is 0. Nothing is rejected here: an unexpected selector byte
// becomes 2 and unused bits are ignored.
bool OrbisenseUlvaroIoSettingsDeviceFeature::DecodeReply(std::uint16_t, std::span<const std::byte> payload,
                                                         ParamsIndex& index, std::span<std::byte> record) const {
    index = 0;
    ToBytes(Unpack(payload), record);
    return true;
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
