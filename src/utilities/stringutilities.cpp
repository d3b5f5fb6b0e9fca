/*
 * Parses text into truth values, numbers and named values, and formats values back as text.
 * Integers and truth values pass through ToLong, floats through strtof, both in the C locale and
 * with errno put back afterwards. Text with named values flows from Split, which cuts and trims
 * the pieces, to GetNamedValues, which parts each at its equals sign, and GetNamedValue then looks
 * one up. A parse or lookup that fails returns false and leaves the caller's output as it was. The
 * locale handle is the one thing shared between calls.
 */
#include "utilities/stringutilities.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <locale.h>
#include <utility>

namespace Corvelin::MotionControl::Utilities {

namespace {

constexpr const char* WhitespaceBytes = " \t\n\v\f\r";

// The C locale as a handle, so that conversions do not depend on whatever
// locale the host application has set. Made once and never freed.
locale_t ClassicLocale() {
    // A static local is initialized once even when several threads arrive together. If newlocale
    // fails, the null is kept, and callers then use the plain functions of the process locale.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

// Keeps errno as the caller had it; the conversions below use errno only to
// learn of range errors.
class ErrnoGuard {
public:
    // The old value is saved before errno is cleared. Clearing is needed because strtol and strtof
    // set errno on a range error but do not reset it on success, so an earlier ERANGE would look
    // like a new one.
    ErrnoGuard() : saved_(errno) { errno = 0; }
    ~ErrnoGuard() { errno = saved_; }
    ErrnoGuard(const ErrnoGuard&) = delete;
    ErrnoGuard& operator=(const ErrnoGuard&) = delete;

private:
    int saved_;
};

// strtol in the C locale; `overflowed` reports a range error.
long ToLong(const std::string& text, int base, bool& overflowed) {
    ErrnoGuard guard;
    const locale_t classic = ClassicLocale();
    const long result = classic != nullptr ? strtol_l(text.c_str(), nullptr, base, classic)
                                           : std::strtol(text.c_str(), nullptr, base);
    // Read while the guard still lives: its destructor puts the caller's errno back on return.
    overflowed = errno == ERANGE;
    return result;
}

// Where long has 64 bits, strtol reads 3000000000 without a range error, so the 32-bit limits need
// this check of their own.
bool FitsInInt32(long value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}

}  // namespace

// Words are tried first, in any ASCII case, and must match the whole text, blanks included.
bool StringUtilities::ConvertToBool(const std::string& text, bool& value) const {
    const std::string lowered = GetLowercaseEquivalent(text);
    if (std::find(trueWords_.begin(), trueWords_.end(), lowered) != trueWords_.end()) {
        value = true;
        return true;
    }
    if (std::find(falseWords_.begin(), falseWords_.end(), lowered) != falseWords_.end()) {
        value = false;
        return true;
    }

    // Anything else is read as a binary number, as far as it goes: "11" is
    // true, while "2" or "maybe" read no digit and so give false.
    bool overflowed = false;
    const long number = ToLong(text, boolConversionBase_, overflowed);
    // A run of 31 ones is 2147483647 and still fits; 32 ones make 4294967295 and are refused, with
    // value untouched.
    if (overflowed || !FitsInInt32(number)) {
        return false;
    }
    value = number != falseValue_;
    return true;
}

bool StringUtilities::ConvertToFloat(const std::string& text, float& value) const {
    ErrnoGuard guard;
    const char* begin = text.c_str();
    char* end = nullptr;
    const locale_t classic = ClassicLocale();
    const float result = classic != nullptr ? strtof_l(begin, &end, classic) : std::strtof(begin, &end);
    // strtof returns 0 both for "0" and for text without a number; only the end pointer tells them
    // apart. Text after the number is ignored, so "1.5mm" gives 1.5, while "1e50" is beyond a
    // float and is refused.
    if (end == begin || errno == ERANGE) {
        return false;
    }
    value = result;
    return true;
}

bool StringUtilities::ConvertToLong(const std::string& text, std::int32_t& value) const {
    // Only digits are admitted, so signs, blanks and "0x" never reach strtol.
    if (!IsAllDigits(text)) {
        return false;
    }
    bool overflowed = false;
    // With base 0 the leading digit picks the base: "10" gives 10 and "010" gives 8.
    const long number = ToLong(text, longConversionBase_, overflowed);
    if (overflowed || !FitsInInt32(number)) {
        return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

// Copies at most capacity - 1 bytes and ends the result with a terminator. With capacity 5,
// "abcdef" becomes "abcd". A null pointer or zero capacity writes nothing, and bytes after a short
// text's terminator are not padded.
void StringUtilities::CopyString(char* destination, const char* source, std::uint32_t capacity) const {
    if (destination == nullptr || source == nullptr || capacity == 0) {
        return;
    }
    const std::uint32_t limit = capacity - 1;
    for (std::uint32_t i = 0; i < limit; ++i) {
        destination[i] = source[i];
        if (source[i] == '\0') {
            return;
        }
    }
    destination[limit] = '\0';
}

// Nine significant digits are enough to read the same float back: 0.1f gives "0.100000001", and
// 1.0f gives just "1".
std::string StringUtilities::ConvertFloatToString(float value) const {
    // to_chars in general form with a precision is printf's %.9g without its
    // dependence on the process locale.
    constexpr int SignificantDigits = 9;
    char buffer[48];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                                            std::chars_format::general, SignificantDigits);
    if (error != std::errc{}) {
        return {};
    }
    return std::string(buffer, end);
}

std::string StringUtilities::GetFalseString() const {
    return std::to_string(falseValue_);
}

// Shifts only the bytes A to Z, so the result is the same in every locale and the bytes of UTF-8
// characters stay as they are.
std::string StringUtilities::GetLowercaseEquivalent(const std::string& text) const {
    std::string lowered = text;
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

// The name is looked up as given, without the trimming that GetNamedValues applies to the names it
// stores.
bool StringUtilities::GetNamedValue(const std::string& name, const NamedValues& values, std::string& value) const {
    const auto found = values.find(name);
    if (found == values.end()) {
        return false;
    }
    value = found->second;
    return true;
}

// A comma always ends a component, so a value cannot contain one: "a=1, b = 2" gives a as "1" and
// b as "2".
void StringUtilities::GetNamedValues(const std::string& text, NamedValues& values) const {
    std::vector<std::string> components;
    Split(text, std::string(componentSeparator_), components);
    GetNamedValues(components, values);
}

void StringUtilities::GetNamedValues(const std::vector<std::string>& components, NamedValues& values) const {
    for (const std::string& component : components) {
        std::string name;
        std::string value;
        // Only the first equals sign divides, so "a=b=c" gives the name "a" and the value "b=c". A
        // component without one is stored under the empty name.
        const std::size_t equals = component.find('=');
        if (equals == std::string::npos) {
            value = component;
        } else {
            name = component.substr(0, equals);
            value = component.substr(equals + 1);
        }
        TrimWhitespace(name);
        TrimWhitespace(value);
        // The last of several equal names wins, and it also replaces an entry the caller already
        // had; other entries stay.
        values.insert_or_assign(std::move(name), std::move(value));
    }
}

std::string StringUtilities::GetTrueString() const {
    return std::to_string(trueValue_);
}

// Compares bytes directly, which needs no locale and takes negative chars. An empty text passes,
// as all_of is true of an empty range.
bool StringUtilities::IsAllDigits(const std::string& text) const {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Appends to pieces without clearing it, and drops pieces that are empty after trimming: "a, ,b,"
// adds "a" and "b".
void StringUtilities::Split(const std::string& text, const std::string& separator,
                            std::vector<std::string>& pieces) const {
    std::size_t position = 0;
    while (position < text.size()) {
        std::string piece;
        // An empty separator would match without advancing; take the rest.
        const std::size_t found = separator.empty() ? std::string::npos : text.find(separator, position);
        if (found == std::string::npos) {
            piece = text.substr(position);
            position = text.size();
        } else {
            piece = text.substr(position, found - position);
            position = found + separator.size();
        }
        TrimWhitespace(piece);
        if (!piece.empty()) {
            pieces.push_back(std::move(piece));
        }
    }
}

void StringUtilities::TrimWhitespace(std::string& text) const {
    const std::size_t first = text.find_first_not_of(WhitespaceBytes);
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    const std::size_t last = text.find_last_not_of(WhitespaceBytes);
    // The tail goes first, because erasing the front would shift the index in last. For "  ab "
    // first is 2 and last is 3: erase(4) leaves "  ab", then two bytes go from the front.
    text.erase(last + 1);
    text.erase(0, first);
}

}  // namespace Corvelin::MotionControl::Utilities
