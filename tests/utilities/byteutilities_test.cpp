/*
 * Checks byte, bit and hex helpers against literal byte sequences written least significant byte
 * first. The Bytes helper builds both the input packets and the expected ones, so a failure shows
 * the bytes themselves. Running past the end has a different result per direction: reads fill the
 * gap with zeros, writes return false and leave the packet alone, and appends grow the vector. Bit
 * indices outside 0 to 31 are harmless no-ops or false. Each test builds its own data, so the
 * tests can run in any order.
 */
#include "utilities/byteutilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace Corvelin::MotionControl::Utilities {
namespace {

// Takes unsigned values so that plain literals need no cast at the call. The conversion keeps the
// low eight bits, so 0x1FF would become 0xFF without a warning.
std::vector<std::byte> Bytes(std::initializer_list<unsigned> values) {
    std::vector<std::byte> bytes;
    for (unsigned value : values) {
        bytes.push_back(static_cast<std::byte>(value));
    }
    return bytes;
}

// 4294967295, the last offset 32 bits can hold; one more step wraps to 0.
constexpr std::uint32_t MaxOffset = std::numeric_limits<std::uint32_t>::max();

TEST(ByteUtilitiesTest, LittleEndianReadsTreatMissingBytesAsZero) {
    const ByteUtilities bytes;
    const auto pair = Bytes({0x34, 0x12});
    const auto three = Bytes({0x01, 0x02, 0x03});
    const auto four = Bytes({0x78, 0x56, 0x34, 0x12});

    EXPECT_EQ(bytes.ReadLittleEndianUInt16(0, pair), 0x1234);
    // Only 0x12 is left at offset 1. It becomes the low byte and the missing high byte counts as
    // zero, hence 0x0012 and not 0x1200.
    EXPECT_EQ(bytes.ReadLittleEndianUInt16(1, pair), 0x0012);
    EXPECT_EQ(bytes.ReadLittleEndianUInt16(2, pair), 0);
    EXPECT_EQ(bytes.ReadLittleEndianUInt32(0, four), 0x12345678u);
    // The three bytes land in bits 0 to 23 and the absent fourth leaves the top byte zero: 0x01 +
    // 0x0200 + 0x030000.
    EXPECT_EQ(bytes.ReadLittleEndianUInt32(0, three), 0x00030201u);
    EXPECT_EQ(bytes.ReadLittleEndianUInt32(2, three), 0x03u);
    EXPECT_EQ(bytes.ReadLittleEndianUInt8(1, pair), 0x12);
    EXPECT_EQ(bytes.ReadLittleEndianUInt8(2, pair), 0);
    EXPECT_EQ(bytes.ReadLittleEndianUInt32(0, {}), 0u);
}

TEST(ByteUtilitiesTest, ReadsNearTheTopOfTheOffsetRangeDoNotWrap) {
    // offset + 1 wraps to 0 in 32 bits; a read that formed it would return the
    // first bytes of the vector.
    const auto four = Bytes({0x78, 0x56, 0x34, 0x12});
    // For MaxOffset - 3 a four-byte read ends exactly on the last offset, but its end, offset + 4,
    // wraps to 0. A range check on that sum would let the read through.
    for (std::uint32_t offset : {MaxOffset, MaxOffset - 1, MaxOffset - 3}) {
        EXPECT_EQ(ByteUtilities::ReadLittleEndianUInt8(offset, four), 0) << offset;
        EXPECT_EQ(ByteUtilities::ReadLittleEndianUInt16(offset, four), 0) << offset;
        EXPECT_EQ(ByteUtilities::ReadLittleEndianUInt32(offset, four), 0u) << offset;
        EXPECT_EQ(ByteUtilities::ReadLittleEndianFloat(offset, four), 0.0f) << offset;
    }
}

TEST(ByteUtilitiesTest, SignedReadsAreTwosComplement) {
    const auto bytes = Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x80});
    EXPECT_EQ(ByteUtilities::ReadLittleEndianInt16(0, bytes), -2);
    EXPECT_EQ(ByteUtilities::ReadLittleEndianInt32(0, bytes), -2);
    // Bytes 4 and 5 are 0x00 and 0x80, which form 0x8000, or -32768 when signed.
    EXPECT_EQ(ByteUtilities::ReadLittleEndianInt16(4, bytes), std::numeric_limits<std::int16_t>::min());
    // Here 0x80 is the only byte left and serves as the low byte. The sign bit sits in the missing
    // high byte, so the result is +128 and not negative.
    EXPECT_EQ(ByteUtilities::ReadLittleEndianInt16(5, bytes), 0x80);
}

TEST(ByteUtilitiesTest, FloatsRoundTripThroughTheirBitPattern) {
    EXPECT_EQ(ByteUtilities::ReadLittleEndianFloat(0, Bytes({0x00, 0x00, 0x80, 0x3F})), 1.0f);

    std::byte out[4]{};
    // The four references receive the bytes from least to most significant; 1.0f has the bit
    // pattern 0x3F800000.
    ByteUtilities::FloatToLittleEndianBytes(1.0f, out[0], out[1], out[2], out[3]);
    EXPECT_EQ(std::vector<std::byte>(out, out + 4), Bytes({0x00, 0x00, 0x80, 0x3F}));

    // 1e-40f lies below the smallest normal float, about 1.18e-38, so it comes back equal only if
    // subnormal values are kept and not flushed to zero.
    for (float value : {-2.5f, 1e-40f, std::numeric_limits<float>::infinity()}) {
        std::vector<std::byte> packet;
        ByteUtilities::AppendLittleEndianFloat(packet, value);
        EXPECT_EQ(ByteUtilities::ReadLittleEndianFloat(0, packet), value);
    }
    std::vector<std::byte> packet;
    ByteUtilities::AppendLittleEndianFloat(packet, std::numeric_limits<float>::quiet_NaN());
    // NaN compares unequal even to itself, so this round trip needs isnan where the others use
    // equality.
    EXPECT_TRUE(std::isnan(ByteUtilities::ReadLittleEndianFloat(0, packet)));
}

TEST(ByteUtilitiesTest, ComposesAndSplitsValues) {
    const ByteUtilities bytes;
    std::byte split[4]{};
    bytes.SplitUInt32ToBytes(0x11223344u, split);
    EXPECT_EQ(std::vector<std::byte>(split, split + 4), Bytes({0x44, 0x33, 0x22, 0x11}));
    // The same split has to work for an unsigned char array as well as for std::byte.
    unsigned char raw[4]{};
    bytes.SplitUInt32ToBytes(0x11223344u, raw);
    EXPECT_EQ(raw[0], 0x44);
    EXPECT_EQ(raw[3], 0x11);

    EXPECT_EQ(bytes.ExtractByte(0x11223344u, 0), std::byte{0x44});
    EXPECT_EQ(bytes.ExtractByte(0x11223344u, 3), std::byte{0x11});
    // Shifting by 32 or more is undefined; an index past the value gives 0.
    for (std::uint32_t index : {4u, 31u, 32u, 255u, MaxOffset}) {
        EXPECT_EQ(bytes.ExtractByte(0xFFFFFFFFu, index), std::byte{0}) << index;
    }

    // The low part comes first in both MakeUInt16 and MakeUInt32; swapping the arguments would
    // give 0x3412.
    EXPECT_EQ(bytes.MakeUInt16(std::byte{0x34}, std::byte{0x12}), 0x1234);
    EXPECT_EQ(bytes.MakeUInt16(std::byte{0xFF}, std::byte{0xFF}), 0xFFFF);
    EXPECT_EQ(bytes.MakeUInt32(0x5678, 0x1234), 0x12345678u);
    // A 16-bit high half promotes to int, where 0xFFFF shifted left by 16 does not fit. The result
    // must still have all 32 bits set.
    EXPECT_EQ(bytes.MakeUInt32(0xFFFF, 0xFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(bytes.LeastSignificantByte(0x1234), std::byte{0x34});
    EXPECT_EQ(bytes.MostSignificantByte(0x1234), std::byte{0x12});

    const std::byte source[] = {std::byte{1}, std::byte{2}, std::byte{3}};
    EXPECT_EQ(bytes.GetByteVector(source, 3), Bytes({1, 2, 3}));
    EXPECT_TRUE(bytes.GetByteVector(source, 0).empty());
    // A null source gives an empty vector even with a non-zero length, so the length is not
    // trusted on its own.
    EXPECT_TRUE(bytes.GetByteVector(nullptr, 5).empty());
}

TEST(ByteUtilitiesTest, BitTests) {
    struct Case {
        int value;
        int mask;
        bool expected;
    };
    // All bits of the mask must be present, not just one: 0x04 & 0x05 is 0x04, which differs from
    // the mask. An empty mask asks for nothing and therefore holds for any value.
    const Case cases[] = {
        {0x07, 0x05, true},  {0x04, 0x05, false}, {0x00, 0x00, true},
        {0x12, 0x00, true},  {-1, INT32_MIN, true}, {INT32_MAX, INT32_MIN, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ByteUtilities::AreBitsSet(c.value, c.mask), c.expected) << c.value << " & " << c.mask;
    }

    EXPECT_TRUE(ByteUtilities::AreBitsSetAtIndex(0x10, 4));
    EXPECT_FALSE(ByteUtilities::AreBitsSetAtIndex(0x10, 3));
    EXPECT_TRUE(ByteUtilities::AreBitsSetAtIndex(INT32_MIN, 31));
    // The value -1 has all 32 bits set, so a false result can come only from the index being out
    // of range, negative indices included.
    for (std::int8_t index : {std::int8_t{32}, std::int8_t{127}, std::int8_t{-1}, std::int8_t{-128}}) {
        EXPECT_FALSE(ByteUtilities::AreBitsSetAtIndex(-1, index)) << int{index};
    }
}

TEST(ByteUtilitiesTest, SetsAndClearsSingleBits) {
    int value = 0;
    // Bit 31 is the sign bit, so setting it on 0 gives INT32_MIN; adding bit 0 then gives
    // INT32_MIN + 1.
    ByteUtilities::SetAtIndex(value, 31);
    EXPECT_EQ(value, INT32_MIN);
    ByteUtilities::SetAtIndex(value, 0);
    EXPECT_EQ(value, INT32_MIN + 1);
    ByteUtilities::ClearAtIndex(value, 31);
    EXPECT_EQ(value, 1);
    ByteUtilities::ClearAtIndex(value, 0);
    EXPECT_EQ(value, 0);

    // From 32 up to the largest uint8_t, setting and clearing leave the value as it was.
    for (std::uint8_t index : {std::uint8_t{32}, std::uint8_t{200}, std::uint8_t{255}}) {
        int untouched = 0x5A5A5A5A;
        ByteUtilities::SetAtIndex(untouched, index);
        ByteUtilities::ClearAtIndex(untouched, index);
        EXPECT_EQ(untouched, 0x5A5A5A5A) << int{index};
    }
}

TEST(ByteUtilitiesTest, AppendsLittleEndianValues) {
    // The leading 0xAA shows that appending keeps what the packet already holds.
    std::vector<std::byte> packet = Bytes({0xAA});
    ByteUtilities::AppendLittleEndianUInt16(packet, 0x1234);
    ByteUtilities::AppendLittleEndianUInt32(packet, 0x12345678u);
    ByteUtilities::AppendLittleEndianInt16(packet, -2);
    ByteUtilities::AppendLittleEndianInt32(packet, -2);
    EXPECT_EQ(packet, Bytes({0xAA, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(ByteUtilitiesTest, WritesOnlyWhereTheValueFits) {
    // Two bytes at offset 0 and four at offset 2 fill the six bytes exactly, so the second write
    // ends on the last byte.
    std::vector<std::byte> packet(6, std::byte{0});
    EXPECT_TRUE(ByteUtilities::WriteLittleEndianUInt16(0, packet, 0x1234));
    EXPECT_TRUE(ByteUtilities::WriteLittleEndianInt32(2, packet, -2));
    EXPECT_EQ(packet, Bytes({0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF}));

    const auto before = packet;
    // Four bytes from offset 3 would end at 7, one past the size. Offset 6 below equals the size
    // and leaves no room at all.
    EXPECT_FALSE(ByteUtilities::WriteLittleEndianUInt32(3, packet, 0));
    EXPECT_FALSE(ByteUtilities::WriteLittleEndianUInt16(5, packet, 0));
    EXPECT_FALSE(ByteUtilities::WriteLittleEndianInt16(6, packet, 0));
    EXPECT_FALSE(ByteUtilities::WriteLittleEndianFloat(MaxOffset, packet, 0.0f));
    // In 32 bits MaxOffset - 1 + 4 wraps to 2, which would look like a fit in six bytes.
    EXPECT_FALSE(ByteUtilities::WriteLittleEndianUInt32(MaxOffset - 1, packet, 0));
    EXPECT_EQ(packet, before);

    EXPECT_TRUE(ByteUtilities::WriteLittleEndianFloat(2, packet, 1.0f));
    EXPECT_EQ(packet, Bytes({0x34, 0x12, 0x00, 0x00, 0x80, 0x3F}));
}

// The traffic lines' byte text, made alone or appended to what a line holds.
TEST(ByteUtilitiesTest, WritesBytesAsHexText) {
    // The values cover a leading zero, a zero byte and letter digits: two upper-case digits per
    // byte, with spaces between bytes but none at the end.
    const std::vector<std::byte> bytes = Bytes({0x06, 0x00, 0xAB, 0xF0});
    EXPECT_EQ(ByteUtilities::ToHexText(bytes.data(), bytes.size()), "06 00 AB F0");
    EXPECT_EQ(ByteUtilities::ToHexText(bytes.data(), 1), "06");
    EXPECT_EQ(ByteUtilities::ToHexText(nullptr, 4), "");
    EXPECT_EQ(ByteUtilities::ToHexText(bytes.data(), 0), "");

    std::string line = "RX [";
    ByteUtilities::AppendHexText(line, bytes.data(), bytes.size());
    line += ']';
    EXPECT_EQ(line, "RX [06 00 AB F0]");
    // Null data adds nothing, not even a separator, whatever length is passed.
    ByteUtilities::AppendHexText(line, nullptr, 4);
    EXPECT_EQ(line, "RX [06 00 AB F0]");
}

}  // namespace
}  // namespace Corvelin::MotionControl::Utilities
