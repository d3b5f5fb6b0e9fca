/*
 * Converts numbers to little-endian bytes and back, tests and changes single bits, and writes
 * bytes as hex text. The helpers in the unnamed namespace do the work on vectors; the typed
 * methods choose a width of 1, 2 or 4 and convert signed and float values to or from their bit
 * patterns. Offsets and indexes out of range do not throw: reads fill up with 0, writes and bit
 * tests by index give false, and bit changes leave the value alone. Nothing is kept between calls.
 */
#include "utilities/byteutilities.h"

#include <bit>

namespace Corvelin::MotionControl::Utilities {

namespace {

constexpr unsigned BitsPerByte = 8;
constexpr unsigned HighestBitIndex = 31;

// Assembles `width` bytes from `offset` on; positions at or past the end read
// as 0. The comparison against the remaining length avoids forming
// offset + i, which could wrap for an offset near the top of the range.
std::uint32_t ReadLittleEndian(std::uint32_t offset, const std::vector<std::byte>& bytes, std::size_t width) {
    const std::size_t size = bytes.size();
    if (offset >= size) {
        return 0;
    }
    const std::size_t available = size - offset;
    std::uint32_t result = 0;
    // A read that runs over the end keeps the bytes it finds: four bytes from offset 2 of 01 02 03
    // give 0x00000003. A caller cannot tell this from stored zeros.
    for (std::size_t i = 0; i < width && i < available; ++i) {
        // The byte at the lowest offset is the least significant: 34 12 gives 0x34 | 0x1200 =
        // 0x1234.
        result |= std::to_integer<std::uint32_t>(bytes[offset + i]) << (BitsPerByte * i);
    }
    return result;
}

void AppendLittleEndian(std::vector<std::byte>& bytes, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        bytes.push_back(static_cast<std::byte>((value >> (BitsPerByte * i)) & 0xFFu));
    }
}

bool WriteLittleEndian(std::uint32_t offset, std::vector<std::byte>& bytes, std::uint32_t value, std::size_t width) {
    const std::size_t size = bytes.size();
    // All or nothing, and the vector never grows: four bytes at offset 2 of a vector of 4 are
    // refused, as only 2 remain. The first test must come first, or the unsigned subtraction would
    // wrap.
    if (offset > size || size - offset < width) {
        return false;
    }
    for (std::size_t i = 0; i < width; ++i) {
        bytes[offset + i] = static_cast<std::byte>((value >> (BitsPerByte * i)) & 0xFFu);
    }
    return true;
}

}  // namespace

std::byte ByteUtilities::ExtractByte(std::uint32_t value, std::uint32_t index) {
    if (index > 3) {
        return std::byte{0};
    }
    return static_cast<std::byte>((value >> (BitsPerByte * index)) & 0xFFu);
}

// Copies the bytes, so the result does not depend on the source buffer. `count` must not exceed
// what `bytes` points to; only null is checked.
std::vector<std::byte> ByteUtilities::GetByteVector(const std::byte* bytes, std::uint32_t count) {
    if (bytes == nullptr) {
        return {};
    }
    return std::vector<std::byte>(bytes, bytes + count);
}

std::string ByteUtilities::ToHexText(const std::byte* bytes, std::size_t count) {
    std::string text;
    AppendHexText(text, bytes, count);
    return text;
}

void ByteUtilities::AppendHexText(std::string& text, const std::byte* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789ABCDEF";
    if (bytes == nullptr || count == 0) {
        return;
    }
    const std::size_t start = text.size();
    // Two digits for each byte and a space between bytes make count * 3 - 1 characters: 0A FF
    // takes 5. The resize supplies the spaces and the loop writes only digits. A count of 0 has
    // returned above, since the -1 would then cut into the existing text. No space is put before
    // the first byte.
    text.resize(start + count * 3 - 1, ' ');
    char* out = text.data() + start;
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = std::to_integer<unsigned>(bytes[i]);
        out[i * 3] = digits[value >> 4];
        out[i * 3 + 1] = digits[value & 0x0F];
    }
}

// Every bit of the mask must be set: value 6 with mask 3 gives 2, so false. A mask of 0 gives true
// for any value.
bool ByteUtilities::AreBitsSet(int value, int mask) {
    const auto bits = static_cast<unsigned>(value);
    const auto wanted = static_cast<unsigned>(mask);
    return (bits & wanted) == wanted;
}

bool ByteUtilities::AreBitsSetAtIndex(int value, std::int8_t index) {
    if (index < 0 || static_cast<unsigned>(index) > HighestBitIndex) {
        return false;
    }
    // Index 31 makes the mask a negative int; AreBitsSet turns it back to unsigned, so the highest
    // bit is tested like the others.
    return AreBitsSet(value, static_cast<int>(1u << static_cast<unsigned>(index)));
}

void ByteUtilities::SetAtIndex(int& value, std::uint8_t index) {
    if (index > HighestBitIndex) {
        return;
    }
    // The work is done in unsigned because index 31 reaches the sign bit: setting it in 0 makes
    // the value negative.
    value = static_cast<int>(static_cast<unsigned>(value) | (1u << index));
}

void ByteUtilities::ClearAtIndex(int& value, std::uint8_t index) {
    if (index > HighestBitIndex) {
        return;
    }
    // Clearing index 1 of 7 leaves 5; a bit already clear stays clear.
    value = static_cast<int>(static_cast<unsigned>(value) & ~(1u << index));
}

std::byte ByteUtilities::LeastSignificantByte(std::uint16_t value) {
    return static_cast<std::byte>(value & 0xFFu);
}

std::byte ByteUtilities::MostSignificantByte(std::uint16_t value) {
    return static_cast<std::byte>(value >> BitsPerByte);
}

std::uint16_t ByteUtilities::MakeUInt16(std::byte low, std::byte high) {
    return static_cast<std::uint16_t>((std::to_integer<unsigned>(high) << BitsPerByte) | std::to_integer<unsigned>(low));
}

std::uint32_t ByteUtilities::MakeUInt32(std::uint16_t low, std::uint16_t high) {
    // Widened before the shift, since a 16-bit value would be promoted to signed int. Low 0x5678
    // and high 0x1234 give 0x12345678.
    return (static_cast<std::uint32_t>(high) << 16) | low;
}

std::uint8_t ByteUtilities::ReadLittleEndianUInt8(std::uint32_t offset, const std::vector<std::byte>& bytes) {
    return static_cast<std::uint8_t>(ReadLittleEndian(offset, bytes, 1));
}

std::uint16_t ByteUtilities::ReadLittleEndianUInt16(std::uint32_t offset, const std::vector<std::byte>& bytes) {
    return static_cast<std::uint16_t>(ReadLittleEndian(offset, bytes, 2));
}

std::uint32_t ByteUtilities::ReadLittleEndianUInt32(std::uint32_t offset, const std::vector<std::byte>& bytes) {
    return ReadLittleEndian(offset, bytes, 4);
}

std::int16_t ByteUtilities::ReadLittleEndianInt16(std::uint32_t offset, const std::vector<std::byte>& bytes) {
    // The top bit read becomes the sign: FE FF is 0xFFFE, thus -2. If only the first byte exists,
    // the missing one reads as 0 and the result is 254.
    return static_cast<std::int16_t>(ReadLittleEndianUInt16(offset, bytes));
}

std::int32_t ByteUtilities::ReadLittleEndianInt32(std::uint32_t offset, const std::vector<std::byte>& bytes) {
    return static_cast<std::int32_t>(ReadLittleEndianUInt32(offset, bytes));
}

float ByteUtilities::ReadLittleEndianFloat(std::uint32_t offset, const std::vector<std::byte>& bytes) {
    // Reinterprets the bits and does not convert the number: with IEEE 754 floats, 00 00 80 3F is
    // 1.0. An offset past the end gives 0.0.
    return std::bit_cast<float>(ReadLittleEndianUInt32(offset, bytes));
}

void ByteUtilities::FloatToLittleEndianBytes(float value, std::byte& out0, std::byte& out1, std::byte& out2,
                                             std::byte& out3) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    out0 = ExtractByte(bits, 0);
    out1 = ExtractByte(bits, 1);
    out2 = ExtractByte(bits, 2);
    out3 = ExtractByte(bits, 3);
}

// Writes the least significant byte first. The caller must provide room for four bytes; null is
// ignored.
void ByteUtilities::SplitUInt32ToBytes(std::uint32_t value, std::byte* bytes) {
    if (bytes == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < 4; ++i) {
        bytes[i] = ExtractByte(value, i);
    }
}

void ByteUtilities::SplitUInt32ToBytes(std::uint32_t value, unsigned char* bytes) {
    if (bytes == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < 4; ++i) {
        bytes[i] = std::to_integer<unsigned char>(ExtractByte(value, i));
    }
}

void ByteUtilities::AppendLittleEndianUInt16(std::vector<std::byte>& bytes, std::uint16_t value) {
    AppendLittleEndian(bytes, value, 2);
}

void ByteUtilities::AppendLittleEndianUInt32(std::vector<std::byte>& bytes, std::uint32_t value) {
    AppendLittleEndian(bytes, value, 4);
}

void ByteUtilities::AppendLittleEndianInt16(std::vector<std::byte>& bytes, std::int16_t value) {
    // Going through the unsigned type of the same width keeps the bit pattern, so -2 is appended
    // as FE FF and reads back unchanged.
    AppendLittleEndian(bytes, static_cast<std::uint16_t>(value), 2);
}

void ByteUtilities::AppendLittleEndianInt32(std::vector<std::byte>& bytes, std::int32_t value) {
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(value), 4);
}

void ByteUtilities::AppendLittleEndianFloat(std::vector<std::byte>& bytes, float value) {
    AppendLittleEndian(bytes, std::bit_cast<std::uint32_t>(value), 4);
}

bool ByteUtilities::WriteLittleEndianUInt16(std::uint32_t offset, std::vector<std::byte>& bytes, std::uint16_t value) {
    return WriteLittleEndian(offset, bytes, value, 2);
}

bool ByteUtilities::WriteLittleEndianUInt32(std::uint32_t offset, std::vector<std::byte>& bytes, std::uint32_t value) {
    return WriteLittleEndian(offset, bytes, value, 4);
}

bool ByteUtilities::WriteLittleEndianInt16(std::uint32_t offset, std::vector<std::byte>& bytes, std::int16_t value) {
    return WriteLittleEndian(offset, bytes, static_cast<std::uint16_t>(value), 2);
}

bool ByteUtilities::WriteLittleEndianInt32(std::uint32_t offset, std::vector<std::byte>& bytes, std::int32_t value) {
    return WriteLittleEndian(offset, bytes, static_cast<std::uint32_t>(value), 4);
}

// False means that fewer than four bytes remain from the offset on, and the vector is then
// unchanged.
bool ByteUtilities::WriteLittleEndianFloat(std::uint32_t offset, std::vector<std::byte>& bytes, float value) {
    return WriteLittleEndian(offset, bytes, std::bit_cast<std::uint32_t>(value), 4);
}

}  // namespace Corvelin::MotionControl::Utilities
