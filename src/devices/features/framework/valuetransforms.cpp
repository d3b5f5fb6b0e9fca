#include "devices/features/framework/valuetransforms.h"

#include <cmath>
#include <cstdint>

namespace Corvelin::MotionControl::Devices::Features::ValueTransforms {

namespace {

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
            field.Write(record, value.booleanValue != 0 ? 1 : 2);
            return ResultCode::Success;
        }};
}

ValueTransform TrueWhenBitsClear() {
    return ValueTransform{
        [](const RecordField& field, const std::byte* record) { return Boolean(field.Raw(record) == 0); },
        [](const RecordField& field, std::byte* record, const ZORV_Value& value) {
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
            value.floatValue = static_cast<float>(static_cast<double>(field.Read(record)) / FixedPointOne);
            return value;
        },
        [](const RecordField& field, std::byte* record, const ZORV_Value& value) {
            const double scaled = std::round(static_cast<double>(value.floatValue) * FixedPointOne);
            if (!std::isfinite(scaled) || scaled < -2147483648.0 || scaled > 2147483647.0) {
                return ResultCode::InvalidArgument;
            }
            field.Write(record, static_cast<std::int64_t>(scaled));
            return ResultCode::Success;
        }};
}

}  // namespace Corvelin::MotionControl::Devices::Features::ValueTransforms
