#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvelin::MotionControl::Utilities {

// Byte and bit operations for building and reading host-controller packets.
//
// Byte order on the wire is little-endian: the byte at the lowest position
// holds the least significant eight bits. The class has no state; the
// operations are static so that they can be called through any instance that
// a class holds as a member, or without one.
//
// Reads never fail and never look past the end of a vector: every byte whose
// position lies at or past the end counts as 0. Bit operations work on the
// unsigned form of the value, and a bit index outside 0..31 changes nothing.
class ByteUtilities {
public:
    virtual ~ByteUtilities() = default;

    // Byte number `index` of `value`, index 0 being the least significant;
    // an index above 3 gives 0.
    static std::byte ExtractByte(std::uint32_t value, std::uint32_t index);

    // A copy of `count` bytes starting at `bytes`; a null pointer gives an
    // empty vector.
    static std::vector<std::byte> GetByteVector(const std::byte* bytes, std::uint32_t count);

    // Two upper-case hex digits per byte, one blank between bytes
    // ("06 00 AB"), as traffic log lines show packets; a null pointer gives
    // the empty text.
    static std::string ToHexText(const std::byte* bytes, std::size_t count);
    // The same text appended to `text`, for a line made in one buffer.
    static void AppendHexText(std::string& text, const std::byte* bytes, std::size_t count);

    // True when every bit of `mask` is set in `value`; a mask of 0 gives true.
    static bool AreBitsSet(int value, int mask);
    // True when bit `index` is set; false for an index outside 0..31.
    static bool AreBitsSetAtIndex(int value, std::int8_t index);
    // Set or clear bit `index` of `value`; an index above 31 leaves it as is.
    static void SetAtIndex(int& value, std::uint8_t index);
    static void ClearAtIndex(int& value, std::uint8_t index);

    static std::byte LeastSignificantByte(std::uint16_t value);
    static std::byte MostSignificantByte(std::uint16_t value);
    static std::uint16_t MakeUInt16(std::byte low, std::byte high);
    static std::uint32_t MakeUInt32(std::uint16_t low, std::uint16_t high);

    // Little-endian reads starting at `offset`; missing bytes read as 0.
    static std::uint8_t ReadLittleEndianUInt8(std::uint32_t offset, const std::vector<std::byte>& bytes);
    static std::uint16_t ReadLittleEndianUInt16(std::uint32_t offset, const std::vector<std::byte>& bytes);
    static std::uint32_t ReadLittleEndianUInt32(std::uint32_t offset, const std::vector<std::byte>& bytes);
    // Two's-complement views of the unsigned reads.
    static std::int16_t ReadLittleEndianInt16(std::uint32_t offset, const std::vector<std::byte>& bytes);
    static std::int32_t ReadLittleEndianInt32(std::uint32_t offset, const std::vector<std::byte>& bytes);
    // The four bytes taken as the bit pattern of an IEEE-754 single.
    static float ReadLittleEndianFloat(std::uint32_t offset, const std::vector<std::byte>& bytes);

    // The float's IEEE-754 bit pattern, least significant byte into out0.
    static void FloatToLittleEndianBytes(float value, std::byte& out0, std::byte& out1, std::byte& out2,
                                         std::byte& out3);

    // `value` little-endian into bytes[0..3]; the caller supplies four bytes.
    static void SplitUInt32ToBytes(std::uint32_t value, std::byte* bytes);
    static void SplitUInt32ToBytes(std::uint32_t value, unsigned char* bytes);

    // Append `value` little-endian to the end of a packet being built.
    static void AppendLittleEndianUInt16(std::vector<std::byte>& bytes, std::uint16_t value);
    static void AppendLittleEndianUInt32(std::vector<std::byte>& bytes, std::uint32_t value);
    static void AppendLittleEndianInt16(std::vector<std::byte>& bytes, std::int16_t value);
    static void AppendLittleEndianInt32(std::vector<std::byte>& bytes, std::int32_t value);
    static void AppendLittleEndianFloat(std::vector<std::byte>& bytes, float value);

    // Overwrite bytes at `offset` with `value` little-endian. When the value
    // does not fit wholly inside the vector nothing is written and the result
    // is false.
    static bool WriteLittleEndianUInt16(std::uint32_t offset, std::vector<std::byte>& bytes, std::uint16_t value);
    static bool WriteLittleEndianUInt32(std::uint32_t offset, std::vector<std::byte>& bytes, std::uint32_t value);
    static bool WriteLittleEndianInt16(std::uint32_t offset, std::vector<std::byte>& bytes, std::int16_t value);
    static bool WriteLittleEndianInt32(std::uint32_t offset, std::vector<std::byte>& bytes, std::int32_t value);
    static bool WriteLittleEndianFloat(std::uint32_t offset, std::vector<std::byte>& bytes, float value);
};

}  // namespace Corvelin::MotionControl::Utilities
