/*
 * Builds the paired read and write functions that turn a record field's bits into a ZORV_Value and
 * back. The factories return lambdas that capture nothing, so a transform keeps no state and works
 * only on the field, record and value it is given. A write that refuses its value returns before
 * the record is touched. The fixed-point write and the float read go through the two truncation
 * helpers at the end, because casting a NaN or out-of-range double straight to an integer is
 * undefined in C++.
 */
#include "devices/features/framework/valuetransforms.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Corvelin::MotionControl::Devices::Features::ValueTransforms {

namespace {

// 2^16, the raw count that stands for 1.0 in a 16.16 field.
constexpr double FixedPointOne = 65536.0;

ZORV_Value Boolean(bool state) {
    ZORV_Value value{};
    value.booleanValue = state ? 1 : 0;
    return value;
}

}  // namespace

ValueTransform OneIsTrue() {
    return ValueTransform{
        [](const RecordField& field, const std::byte* record) { return Boolean(field.Raw(record) == 1); },
        [](const RecordField& field, std::byte* record, const ZORV_Value& value) {
            // A field that held 0 or 3 also reads false, so reading it and writing the result back
            // leaves 2 rather than the former number.
            field.Write(record, value.booleanValue != 0 ? 1 : 2);
            return ResultCode::Success;
        }};
}

ValueTransform TrueWhenBitsClear() {
    return ValueTransform{
        [](const RecordField& field, const std::byte* record) { return Boolean(field.Raw(record) == 0); },
        [](const RecordField& field, std::byte* record, const ZORV_Value& value) {
            // A field without a mask falls back to bit 0: false then writes 1, while a mask of
            // 0x10 makes it write 0x10. Writing 0 for false would make it read back as true.
            const std::uint32_t bits = field.mask != 0 ? field.mask : 1U;
            field.Write(record, value.booleanValue != 0 ? 0 : bits);
            return ResultCode::Success;
        }};
}

ValueTransform SetIsOneClearIsTwo() {
    return ValueTransform{
        [](const RecordField& field, const std::byte* record) {
            ZORV_Value value{};
            value.integerValue = field.Raw(record) != 0 ? 1 : 2;
            return value;
        },
        [](const RecordField& field, std::byte* record, const ZORV_Value& value) {
            const std::uint32_t bits = field.mask != 0 ? field.mask : 1U;
            // The cast drops the high bits before the choice, so 65537 (0x10001) counts as 1,
            // while 0 or 3 reaches the default and leaves the record unchanged.
            switch (static_cast<std::uint16_t>(value.integerValue)) {
            case 1:
                field.Write(record, bits);
                return ResultCode::Success;
            case 2:
                field.Write(record, 0);
                return ResultCode::Success;
            default:
                return ResultCode::InvalidArgument;
            }
        }};
}

ValueTransform FixedPoint16_16() {
    return ValueTransform{
        [](const RecordField& field, const std::byte* record) {
            ZORV_Value value{};
            // A double holds every 32-bit integer exactly and dividing by a power of two adds no
            // error, so only the final narrowing to float can round. A raw -32768 gives -0.5.
            value.floatValue = static_cast<float>(static_cast<double>(field.Read(record)) / FixedPointOne);
            return value;
        },
        [](const RecordField& field, std::byte* record, const ZORV_Value& value) {
            // Without this test the helper would quietly store 0 for NaN and an end of the range
            // for an infinity.
            if (!std::isfinite(value.floatValue)) {
                return ResultCode::InvalidArgument;
            }
            // 0.25 becomes 16384. The product is formed in double, so scaling loses nothing before
            // the truncation.
            field.Write(record, TruncateToInt32(static_cast<double>(value.floatValue) * FixedPointOne));
            return ResultCode::Success;
        }};
}

ValueTransform LowBits() {
    return ValueTransform{nullptr, [](const RecordField& field, std::byte* record, const ZORV_Value& value) {
                              field.Write(record, value.integerValue);
                              return ResultCode::Success;
                          }};
}

ValueTransform FloatAsInteger() {
    return ValueTransform{
        [](const RecordField& field, const std::byte* record) {
            // The bit pattern is copied with memcpy because reading it through a float pointer
            // would break the aliasing rules.
            const std::uint32_t bits = field.Whole(record);
            float number = 0;
            std::memcpy(&number, &bits, sizeof(number));
            ZORV_Value value{};
            value.integerValue = TruncateToInt64(static_cast<double>(number));
            return value;
        },
        [](const RecordField& field, std::byte* record, const ZORV_Value& value) {
            // A float carries 24 significant bits, so large integers may not survive the round
            // trip: 16777217 is stored as 16777216.
            const auto number = static_cast<float>(value.integerValue);
            std::uint32_t bits = 0;
            std::memcpy(&bits, &number, sizeof(bits));
            field.Write(record, bits);
            return ResultCode::Success;
        }};
}

std::int64_t TruncateToInt64(double value) {
    // NaN compares false with both limits below and would reach the cast, so it has to be caught
    // first.
    if (std::isnan(value)) {
        return 0;
    }
    // -2^63 is exact as a double; 2^63 is the first value beyond the top.
    if (value <= -9223372036854775808.0) {
        return std::numeric_limits<std::int64_t>::min();
    }
    if (value >= 9223372036854775808.0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(value);
}

std::int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    // Both 32-bit ends are exact as doubles. A value such as 2147483647.5 already takes this
    // branch, with the same result truncation would give.
    if (value >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace Corvelin::MotionControl::Devices::Features::ValueTransforms
