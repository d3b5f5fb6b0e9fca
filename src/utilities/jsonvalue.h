#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvelin::MotionControl::Utilities {

enum class JsonValueKind {
    Null,
    Bool,
    Integer,     // a number written without fraction or exponent
    Fractional,  // any other number
    String,
    Array,
    Object,
};

struct JsonMember;

// One value of a parsed JSON document, with everything below it. Objects keep
// their members in document order; a name that occurred more than once in the
// text appears once, at its first position, holding its last value (or at
// every position, when the reader keeps every occurrence).
//
// Strings hold the bytes of the text: escapes are decoded (\u escapes to
// UTF-8), and every other byte, including bytes of 0x80 and above that are not
// valid UTF-8, is kept as it was.
//
// The typed reads return nothing when the value is of another kind, so a
// caller can tell a missing or mistyped member from a present one. Made by
// JsonReader; a default-constructed value is null.
class JsonValue {
public:
    JsonValue();
    ~JsonValue();
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;

    JsonValueKind Kind() const noexcept;
    bool IsNull() const noexcept;
    bool IsObject() const noexcept;
    bool IsArray() const noexcept;

    std::optional<bool> AsBool() const noexcept;
    // Integers within the range of the result type.
    std::optional<std::int64_t> AsInt64() const noexcept;
    std::optional<std::uint64_t> AsUInt64() const noexcept;
    // Any number, integers converted to the nearest double.
    std::optional<double> AsDouble() const noexcept;
    // Whether an Integer was written with a minus sign: "-0" too, which
    // reads as 0.
    bool IsWrittenWithMinus() const noexcept;
    // A string's bytes; the view lives as long as this value.
    std::optional<std::string_view> AsText() const noexcept;

    // An object's members in document order; empty for every other kind.
    const std::vector<JsonMember>& Members() const noexcept;
    // An array's elements in document order; empty for every other kind.
    const std::vector<JsonValue>& Elements() const noexcept;
    // The member of an object whose name equals `name` byte for byte (its
    // first occurrence), or null.
    const JsonValue* Find(std::string_view name) const noexcept;

private:
    friend class JsonTreeBuilder;

    JsonValueKind kind_ = JsonValueKind::Null;
    bool bool_ = false;
    bool negative_ = false;  // an Integer is held in signed_ when negative, else in unsigned_
    bool minus_ = false;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double fractional_ = 0.0;
    std::string text_;
    std::vector<JsonValue> elements_;
    std::vector<JsonMember> members_;
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

}  // namespace Corvelin::MotionControl::Utilities
