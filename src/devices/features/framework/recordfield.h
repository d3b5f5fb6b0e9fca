#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Corvelin::MotionControl::Devices::Features {

// Where one setting's value lives in a packed little-endian record: an
// integer field of 1, 2 or 4 bytes at `offset` (or only the bits of `mask`
// in it), or a text field of `width` bytes.
//
// Header-only and small on purpose: the settings tables of every parameter
// feature are made of these.
struct RecordField {
    enum class Kind : std::uint8_t { Integer, Text };

    std::uint16_t offset = 0;
    std::uint8_t width = 0;
    bool isSigned = false;
    // 0: the whole field. Otherwise the setting is these bits, kept where
    // they stand (an integer setting reads 64 for bit 6, not 1).
    std::uint32_t mask = 0;
    Kind kind = Kind::Integer;

    template <typename Field>
    static RecordField Of(std::size_t fieldOffset, std::uint32_t bits = 0) {
        static_assert(sizeof(Field) == 1 || sizeof(Field) == 2 || sizeof(Field) == 4, "1, 2 or 4 byte fields");
        return RecordField{static_cast<std::uint16_t>(fieldOffset), static_cast<std::uint8_t>(sizeof(Field)),
                           static_cast<Field>(-1) < static_cast<Field>(0), bits, Kind::Integer};
    }

    // A character field of `length` bytes; a full field has no terminator.
    static RecordField Text(std::size_t fieldOffset, std::size_t length) {
        return RecordField{static_cast<std::uint16_t>(fieldOffset), static_cast<std::uint8_t>(length), false, 0,
                           Kind::Text};
    }

    // The integer field's bits, unsigned, without the mask.
    std::uint32_t Whole(const std::byte* record) const {
        std::uint32_t raw = 0;
        for (std::uint8_t i = 0; i < width && i < 4; ++i) {
            raw |= static_cast<std::uint32_t>(record[offset + i]) << (8U * i);
        }
        return raw;
    }

    // The integer field's bits, unsigned, masked.
    std::uint32_t Raw(const std::byte* record) const {
        const std::uint32_t raw = Whole(record);
        return mask != 0 ? raw & mask : raw;
    }

    // The field as a 64-bit integer: signed fields with their sign, the
    // others (and masked bits) with zeros.
    std::int64_t Read(const std::byte* record) const {
        const std::uint32_t raw = Raw(record);
        if (!isSigned || mask != 0) {
            return raw;
        }
        const unsigned shift = 32U - 8U * width;
        return static_cast<std::int32_t>(raw << shift) >> shift;
    }

    // Whether `value` fits the integer field as it is: within the mask's
    // bits, or within the range of the field's width and signedness (a
    // 2-byte unsigned field holds 0 to 65535). Write keeps only the low
    // bits, so a setter asks this first rather than store a different value.
    bool Holds(std::int64_t value) const {
        if (mask != 0) {
            return (static_cast<std::uint64_t>(value) & ~std::uint64_t{mask}) == 0;
        }
        return value >= Lowest() && value <= Highest();
    }

    // The least and the greatest value an integer field without a mask
    // holds (0 and 0 for a field of no width).
    std::int64_t Lowest() const {
        const unsigned bits = Bits();
        return isSigned && bits != 0 ? -(std::int64_t{1} << (bits - 1U)) : 0;
    }
    std::int64_t Highest() const {
        const unsigned bits = Bits();
        if (bits == 0) {
            return 0;
        }
        return isSigned ? (std::int64_t{1} << (bits - 1U)) - 1
                        : static_cast<std::int64_t>((std::uint64_t{1} << bits) - 1U);
    }

    // Stores the low bits of `value`; with a mask only the mask's bits
    // change.
    void Write(std::byte* record, std::int64_t value) const {
        std::uint32_t raw = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
        if (mask != 0) {
            raw = (Whole(record) & ~mask) | (raw & mask);
        }
        for (std::uint8_t i = 0; i < width && i < 4; ++i) {
            record[offset + i] = static_cast<std::byte>((raw >> (8U * i)) & 0xFFU);
        }
    }

    // The text's length: up to the first zero byte, never past the field.
    std::size_t TextLength(const std::byte* record) const {
        const void* end = std::memchr(record + offset, 0, width);
        return end != nullptr ? static_cast<std::size_t>(static_cast<const std::byte*>(end) - (record + offset))
                              : width;
    }

private:
    unsigned Bits() const {
        return 8U * (width < 4 ? width : 4U);
    }
};

}  // namespace Corvelin::MotionControl::Devices::Features
