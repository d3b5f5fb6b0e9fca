/*
 * Presents the controller's IPv4 set-up as read-only settings and converts addresses between four
 * raw bytes and dotted text. Descriptor binds the mode to an integer field and the three addresses
 * to a shared transform. Its reading half prints the bytes in order, and its writing half finds
 * the end of the text, has ParseIpv4Address check it and then splits the number into the field.
 * The parser and the digit check are static and need no feature object.
 */
#include "devices/features/piezoinertialmotor/ethernetparamsdevicefeature.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "utilities/byteutilities.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace {

constexpr std::uint16_t EthernetSubmessageId = 0x3F;
constexpr char EthernetAddressSeparator[] = ".";
constexpr std::size_t EthernetAddressBytes = 4;
// Three digits are enough for 255. The limit also refuses padded forms such as "0255".
constexpr std::size_t EthernetMostDigits = 3;
constexpr std::int32_t EthernetHighestNumber = 255;

// The shared utility has constant configuration, so one instance serves
// every thread.
const Utilities::StringUtilities& EthernetStrings() {
    // A local static is built on the first call, and the language makes that first construction
    // safe across threads.
    static const Utilities::StringUtilities strings;
    return strings;
}

// An address field as its dotted text, byte 0 first.
ValueTransform DottedAddress() {
    // Neither lambda captures anything. The field passed in tells them which address to handle, so
    // one transform serves all three.
    return ValueTransform{
        [](const RecordField& field, const std::byte* record) {
            std::string text;
            for (std::size_t i = 0; i < EthernetAddressBytes; ++i) {
                // Puts a separator before each number but the first, so none trails at the end.
                if (i > 0) {
                    text += EthernetAddressSeparator;
                }
                // The cast makes to_string print the byte as a number: C0 becomes 192.
                text += std::to_string(static_cast<unsigned>(record[field.offset + i]));
            }
            ZORV_Value value{};
            std::memcpy(value.stringValue, text.c_str(), text.size() + 1);  // at most 15 characters
            return value;
        },
        [](const RecordField& field, std::byte* record, const ZORV_Value& value) {
            // The search stops at the end of the array, so a text that fills it without a
            // terminator is taken at full length instead of being read past.
            const void* end = std::memchr(value.stringValue, 0, sizeof(value.stringValue));
            const std::size_t length =
                end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - value.stringValue)
                               : sizeof(value.stringValue);
            std::uint32_t address = 0;
            if (const ResultCode parsed =
                    EthernetParamsDeviceFeature::ParseIpv4Address(std::string(value.stringValue, length), &address);
                parsed != ResultCode::Success) {
                // Returns before the split, so a refused text changes no byte of the record.
                return parsed;
            }
            // The parser puts the first number in the lowest byte, and the reading half prints the
            // byte at the field's offset first. The two halves agree only while the split stores
            // the lowest byte first.
            Utilities::ByteUtilities::SplitUInt32ToBytes(address, record + field.offset);
            return ResultCode::Success;
        }};
}

}  // namespace

// Works in stages: split, count, check each piece, then combine. The result is written only after
// all four pieces have passed, so an early return leaves it alone.
ResultCode EthernetParamsDeviceFeature::ParseIpv4Address(const std::string& text, std::uint32_t* address) {
    std::vector<std::string> pieces;
    EthernetStrings().Split(text, EthernetAddressSeparator, pieces);
    // "1.2.3" gives three pieces and "1.2.3.4.5" gives five, and both are refused here. The check
    // also keeps the indexing below within the pieces.
    if (pieces.size() != EthernetAddressBytes) {
        return ResultCode::InvalidArgument;
    }
    std::array<std::uint32_t, EthernetAddressBytes> numbers{};
    for (std::size_t i = 0; i < EthernetAddressBytes; ++i) {
        // Checking for digits first rules out signs, so "-1" never reaches the conversion.
        if (pieces[i].size() > EthernetMostDigits || !IsDigitsOnly(pieces[i])) {
            return ResultCode::InvalidArgument;
        }
        // A piece the conversion cannot read ("08": not octal) counts as 0.
        std::int32_t number = 0;
        // The length check still lets through 256 to 999, and this comparison refuses them: "300"
        // converts to 300 and fails.
        if (EthernetStrings().ConvertToLong(pieces[i], number) && number > EthernetHighestNumber) {
            return ResultCode::InvalidArgument;
        }
        numbers[i] = static_cast<std::uint32_t>(number) & 0xFFU;
    }
    if (address != nullptr) {
        *address = numbers[0] | (numbers[1] << 8U) | (numbers[2] << 16U) | (numbers[3] << 24U);
    }
    return ResultCode::Success;
}

// Tests for emptiness itself, so the answer for an empty text does not depend on the utility.
bool EthernetParamsDeviceFeature::IsDigitsOnly(const std::string& text) {
    return !text.empty() && EthernetStrings().IsAllDigits(text);
}

ParameterFeatureDescriptor EthernetParamsDeviceFeature::Descriptor() {
    using R = ZORV_PZIM_EthernetParams;
    ParameterFeatureDescriptor descriptor = SubmessageDescriptor(
        EthernetSubmessageId, "Get_PZMOT_EthernetParams", ZORV_NotificationId_PiezoInertialMotorEthernetParamsChanged);
    descriptor.rootName = "network";
    descriptor.rootDisplayName = "Network";
    // Captures nothing and builds each address setting as read-only text over four bytes, so the
    // three entries differ only in key, names and offset.
    const auto address = [](std::uint16_t key, const char* name, const char* displayName, std::size_t offset) {
        return ParameterSetting{SettingDefinition::String(key, name, displayName).AsReadOnly(),
                                RecordField::Text(offset, EthernetAddressBytes), DottedAddress()};
    };
    descriptor.settings = {
        {SettingDefinition::Integer(0, "ipv4AddressAssignmentMode", "Ipv4 Address Assignment Mode")
             .AsReadOnly()
             .WithDiscreteValues({{ZORV_PZIM_IpAddressAssignmentMode_FromDhcp, "From DHCP"},
                                  {ZORV_PZIM_IpAddressAssignmentMode_FromParameters, "From Parameters"}}),
         RecordField::Of<std::uint16_t>(offsetof(R, ipv4AddressAssignmentMode))},
        address(1, "ipv4Address", "Ipv4 Address", offsetof(R, ipv4Address)),
        address(2, "ipv4SubnetMask", "Ipv4 Subnet Mask", offsetof(R, ipv4SubnetMask)),
        address(3, "ipv4GatewayAddress", "Ipv4 Gateway Address", offsetof(R, ipv4GatewayAddress)),
    };
    return descriptor;
}

EthernetParamsDeviceFeature::EthernetParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                         std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
