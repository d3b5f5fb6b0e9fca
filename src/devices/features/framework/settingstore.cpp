/*
 * Holds one setting: its fixed description, its discrete values and the last value stored for it,
 * copied in and out under mutexes. The constructor fills the description and marks the value as
 * not set; SetSettingValue later stores a value and sets the mark in one step. RefusalOf judges a
 * candidate value against that description without changing anything, and gives either nothing or
 * a reason that Describe helps to word.
 */
#include "devices/features/framework/settingstore.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "threading/lockguard.h"
#include "utilities/escapedandquoted.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

// The name fields hold at most this many bytes, terminator included.
constexpr std::uint32_t NameCapacity = sizeof(ZORV_Setting::name);

// Length of a terminated text in a fixed field, never reading past it.
std::size_t FieldLength(const char* field, std::size_t capacity) {
    const void* end = std::memchr(field, '\0', capacity);
    // A field with no terminator counts as full: of 4 bytes, two letters and a terminator give 2,
    // four letters give 4.
    return end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : capacity;
}

}  // namespace

// Bytes behind the terminator are not looked at, so leftovers there cannot cause a refusal.
bool SettingStore::HasLineBreak(const ZORV_Value& value) {
    const std::size_t length = FieldLength(value.stringValue, sizeof(value.stringValue));
    return std::memchr(value.stringValue, '\n', length) != nullptr ||
           std::memchr(value.stringValue, '\r', length) != nullptr;
}

std::string SettingStore::Describe(ZORV_ValueType valueType, const ZORV_Value& value) {
    switch (valueType) {
    case ZORV_ValueType_Integer:
        return std::to_string(std::int64_t{value.integerValue});
    case ZORV_ValueType_Boolean:
        return value.booleanValue != 0 ? "1" : "0";
    case ZORV_ValueType_Float: {
        char text[32];
        // Nine significant digits tell any two different finite floats apart; 0.1f shows as
        // 0.100000001. The longest output, such as -1.17549435e-38, is well within 32 bytes.
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value.floatValue));
        return text;
    }
    case ZORV_ValueType_String:
        return Utilities::EscapedAndQuoted(
            std::string_view(value.stringValue, FieldLength(value.stringValue, sizeof(value.stringValue))));
    default:
        return "?";
    }
}

SettingStore::SettingStore(std::uint16_t settingKey, ZORV_ValueType valueType, const std::string& name,
                           const std::string& displayName, bool readOnly, const DiscreteValues& discreteValues,
                           ZORV_ScaleType scaleType, ZORV_Unit unit, bool hasMaximum, const ZORV_Value& maximum,
                           bool hasMinimum, const ZORV_Value& minimum, std::optional<RecordField> field)
    : settingKey_(settingKey), field_(field), record_{}, discreteValues_(discreteValues) {
    record_.valueType = valueType;
    record_.isValueSet = 0;
    record_.scaleType = scaleType;
    record_.unit = unit;
    record_.isReadOnly = readOnly ? 1 : 0;
    // Just the flag travels in the record; the values themselves come from GetDiscreteValues.
    record_.hasDiscreteValues = discreteValues_.empty() ? 0 : 1;
    record_.hasMax = hasMaximum ? 1 : 0;
    record_.hasMin = hasMinimum ? 1 : 0;
    record_.maxValue = maximum;
    record_.minValue = minimum;
    stringUtilities_.CopyString(record_.name, name.c_str(), NameCapacity);
    stringUtilities_.CopyString(record_.displayName, displayName.c_str(), NameCapacity);
}

bool SettingStore::CopyName(char* destination, unsigned length) const {
    Threading::LockGuard lock(recordMutex_);
    // A zero length would copy nothing; that is not a success.
    if (destination == nullptr || length == 0 || record_.name[0] == '\0') {
        return false;
    }
    stringUtilities_.CopyString(destination, record_.name, length);
    return true;
}

std::string SettingStore::GetName() const {
    Threading::LockGuard lock(recordMutex_);
    return std::string(record_.name, FieldLength(record_.name, NameCapacity));
}

void SettingStore::GetDiscreteValues(DiscreteValues& values) const {
    Threading::LockGuard lock(discreteValuesMutex_);
    values = discreteValues_;
}

std::uint16_t SettingStore::GetSettingKey() const {
    return settingKey_;
}

void SettingStore::GetSettingStruct(ZORV_Setting& setting) const {
    Threading::LockGuard lock(recordMutex_);
    // Copies the whole record under one lock, so value and set flag belong together; GetValue and
    // IsValueSet called in turn could straddle an update.
    setting = record_;
}

ZORV_Value SettingStore::GetValue() const {
    Threading::LockGuard lock(recordMutex_);
    return record_.value;
}

ZORV_ValueType SettingStore::GetValueType() const {
    Threading::LockGuard lock(recordMutex_);
    return record_.valueType;
}

bool SettingStore::IsReadOnly() const {
    Threading::LockGuard lock(recordMutex_);
    return record_.isReadOnly != 0;
}

bool SettingStore::IsValueSet() const {
    Threading::LockGuard lock(recordMutex_);
    return record_.isValueSet != 0;
}

// Stores whatever is given, without asking RefusalOf, so a reported value outside the bounds still
// shows. The set flag goes up under the same lock.
void SettingStore::SetSettingValue(const ZORV_Value& value) {
    Threading::LockGuard lock(recordMutex_);
    record_.value = value;
    record_.isValueSet = 1;
}

std::optional<std::string> SettingStore::RefusalOf(const ZORV_Value& value) const {
    Threading::LockGuard lock(recordMutex_);
    const ZORV_ValueType type = record_.valueType;
    const auto describe = [type](const ZORV_Value& shown) { return Describe(type, shown); };
    switch (type) {
    case ZORV_ValueType_Integer: {
        // Without a published bound a side ends where a signed 32-bit
        // value does.
        const std::int64_t integer = value.integerValue;
        // The comparison is 64 bits wide, so a published bound may reach past the default: minimum
        // 0 with no maximum accepts 0 to 2147483647, while a published maximum of 4294967295 lets
        // 3000000000 through to the field test.
        const std::int64_t lowest = record_.hasMin != 0 ? std::int64_t{record_.minValue.integerValue}
                                                         : std::numeric_limits<std::int32_t>::min();
        const std::int64_t highest = record_.hasMax != 0 ? std::int64_t{record_.maxValue.integerValue}
                                                          : std::numeric_limits<std::int32_t>::max();
        if (integer < lowest || integer > highest) {
            return "its value " + describe(value) + " is outside its range " + std::to_string(lowest) + " to " +
                   std::to_string(highest) + ".";
        }
        // The published range can be wider than the record field, so a value that passed it must
        // still fit the field. A setting without an integer field is accepted here.
        if (!field_ || field_->kind != RecordField::Kind::Integer || field_->Holds(integer)) {
            return std::nullopt;
        }
        if (field_->mask != 0) {
            char mask[16];
            // The prefix, at most eight digits for a 32-bit unsigned and the terminator need 11 of
            // the 16 bytes; a mask of 12 prints as 0xC.
            std::snprintf(mask, sizeof mask, "0x%X", static_cast<unsigned>(field_->mask));
            return "its value " + describe(value) + " has bits outside " + mask + ", the bits its record field holds.";
        }
        return "its value " + describe(value) + " is outside the range " + std::to_string(field_->Lowest()) + " to " +
               std::to_string(field_->Highest()) + " its record field holds.";
    }
    case ZORV_ValueType_Float: {
        // A setter never passes NaN or an infinity on to a controller.
        if (!std::isfinite(value.floatValue)) {
            return "its value " + describe(value) + " is not a finite number.";
        }
        const bool belowMinimum = record_.hasMin != 0 && value.floatValue < record_.minValue.floatValue;
        const bool aboveMaximum = record_.hasMax != 0 && value.floatValue > record_.maxValue.floatValue;
        if (!belowMinimum && !aboveMaximum) {
            return std::nullopt;
        }
        // With both bounds the message gives the range. Past this point a single bound exists, so
        // belowMinimum alone picks the wording: 0.25 against a minimum of 0.5 is reported as below
        // it.
        if (record_.hasMin != 0 && record_.hasMax != 0) {
            return "its value " + describe(value) + " is outside its range " + describe(record_.minValue) + " to " +
                   describe(record_.maxValue) + ".";
        }
        return belowMinimum
                   ? "its value " + describe(value) + " is below its minimum " + describe(record_.minValue) + "."
                   : "its value " + describe(value) + " is above its maximum " + describe(record_.maxValue) + ".";
    }
    case ZORV_ValueType_String:
        // A line break in a text would become a line of its own in the
        // name=value export, and a second setting when that export is
        // imported again.
        if (HasLineBreak(value)) {
            return std::string("its text holds a line break.");
        }
        // Leaves the switch instead of accepting, so that a text still meets the bound test below.
        break;
    default:
        break;
    }
    // Integer and float return inside their own cases, so what arrives here is a boolean, a string
    // or an unlisted type. A boolean without bounds is accepted whatever its number.
    if (record_.hasMin != 0 || record_.hasMax != 0) {
        return std::string("it has a bound, which a setting of its type cannot honour, so it takes no value.");
    }
    return std::nullopt;
}

}  // namespace Corvelin::MotionControl::Devices::Features
