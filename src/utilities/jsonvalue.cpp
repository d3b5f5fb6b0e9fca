/*
 * Answers queries on one parsed JSON value, which carries separate storage for each kind of
 * content, with kind_ deciding which part counts. The typed reads test kind_ first and convert
 * across kinds only from integer to double. Object and array contents are handed out by reference,
 * so walking a document copies nothing.
 */
#include "utilities/jsonvalue.h"

#include <limits>

namespace Corvelin::MotionControl::Utilities {

// Defaulted here because members_ is a vector of JsonMember, which is still incomplete inside the
// class definition.
JsonValue::JsonValue() = default;
JsonValue::~JsonValue() = default;
JsonValue::JsonValue(const JsonValue& other) = default;
JsonValue::JsonValue(JsonValue&& other) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue& other) = default;
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept = default;

JsonValueKind JsonValue::Kind() const noexcept {
    return kind_;
}

bool JsonValue::IsNull() const noexcept {
    return kind_ == JsonValueKind::Null;
}

bool JsonValue::IsObject() const noexcept {
    return kind_ == JsonValueKind::Object;
}

bool JsonValue::IsArray() const noexcept {
    return kind_ == JsonValueKind::Array;
}

std::optional<bool> JsonValue::AsBool() const noexcept {
    if (kind_ != JsonValueKind::Bool) {
        return std::nullopt;
    }
    return bool_;
}

std::optional<std::int64_t> JsonValue::AsInt64() const noexcept {
    if (kind_ != JsonValueKind::Integer) {
        return std::nullopt;
    }
    if (negative_) {
        return signed_;
    }
    // 9223372036854775808 is one past the limit and gives nothing, where the cast below would turn
    // it negative.
    if (unsigned_ > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(unsigned_);
}

std::optional<std::uint64_t> JsonValue::AsUInt64() const noexcept {
    // "-5" gives nothing, but "-0" has negative_ false and reads as 0.
    if (kind_ != JsonValueKind::Integer || negative_) {
        return std::nullopt;
    }
    return unsigned_;
}

bool JsonValue::IsWrittenWithMinus() const noexcept {
    return kind_ == JsonValueKind::Integer && minus_;
}

std::optional<double> JsonValue::AsDouble() const noexcept {
    switch (kind_) {
        case JsonValueKind::Integer:
            return negative_ ? static_cast<double>(signed_) : static_cast<double>(unsigned_);
        case JsonValueKind::Fractional:
            return fractional_;
        default:
            return std::nullopt;
    }
}

std::optional<std::string_view> JsonValue::AsText() const noexcept {
    if (kind_ != JsonValueKind::String) {
        return std::nullopt;
    }
    return std::string_view(text_);
}

const std::vector<JsonMember>& JsonValue::Members() const noexcept {
    return members_;
}

const std::vector<JsonValue>& JsonValue::Elements() const noexcept {
    return elements_;
}

// Scans linearly; other kinds have no members and fall through to null. With every occurrence
// kept, {"a":1,"a":2} finds 1, otherwise 2. The pointer leads into members_, so changing or
// destroying this value can invalidate it.
const JsonValue* JsonValue::Find(std::string_view name) const noexcept {
    for (const JsonMember& member : members_) {
        if (member.name == name) {
            return &member.value;
        }
    }
    return nullptr;
}

}  // namespace Corvelin::MotionControl::Utilities
