#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvelin::MotionControl::Utilities {

// Named values parsed from "name=value" components, ordered byte-wise by name.
// Names are case-sensitive; a component without "=" lives under the empty name.
using NamedValues = std::map<std::string, std::string>;

// The text utility shared by transport strings, settings texts and logging.
// Operations that report success leave their output untouched on failure.
// White space is the six C-locale bytes " \t\n\v\f\r". Nothing throws for
// ordinary input and nothing locks.
class IStringUtilities {
public:
    virtual ~IStringUtilities() = default;

    // True words ("y", "yes", "enable", "enabled", "on", "t", "true",
    // "active") and false words ("n", "no", "disable", "disabled", "off", "f",
    // "false", "inactive") match case-insensitively and exactly; any other
    // text is read as a base-2 integer (non-zero is true), failing only when
    // that overflows 32 bits.
    virtual bool ConvertToBool(const std::string& text, bool& value) const = 0;

    // strtof rules in the C locale whatever the process locale; trailing bytes
    // are ignored. Fails when nothing was read or on a range error.
    virtual bool ConvertToFloat(const std::string& text, float& value) const = 0;

    // Digits only (the empty text gives 0); a leading "0" means octal. Fails
    // on any other byte or a value above 2147483647.
    virtual bool ConvertToLong(const std::string& text, std::int32_t& value) const = 0;

    // Copies `source` into a buffer of `capacity` bytes, cutting it to fit
    // and always leaving it terminated; bytes after the copied NUL are left as
    // they were. Null pointers or a capacity of 0 write nothing.
    virtual void CopyString(char* destination, const char* source, std::uint32_t capacity) const = 0;

    // Nine significant digits in the shorter of fixed and exponent form, C
    // locale: 0.1f gives "0.100000001", 1e10f gives "1e+10".
    virtual std::string ConvertFloatToString(float value) const = 0;

    virtual std::string GetFalseString() const = 0;

    // Lower-cases "A" to "Z" only; every other byte is copied unchanged.
    virtual std::string GetLowercaseEquivalent(const std::string& text) const = 0;

    // Exact, case-sensitive look-up; `value` is untouched when not found.
    virtual bool GetNamedValue(const std::string& name, const NamedValues& values, std::string& value) const = 0;

    // Splits `text` at "," and adds its components as below.
    virtual void GetNamedValues(const std::string& text, NamedValues& values) const = 0;

    // Adds each component to `values`: the name is what precedes the first
    // "=", the value what follows it, both trimmed. A later component of the
    // same name replaces an earlier one. Existing entries are kept unless
    // replaced.
    virtual void GetNamedValues(const std::vector<std::string>& components, NamedValues& values) const = 0;

    virtual std::string GetTrueString() const = 0;

    // True when every byte is "0" to "9"; the empty text counts as digits.
    virtual bool IsAllDigits(const std::string& text) const = 0;

    // Appends the trimmed, non-empty pieces of `text` between occurrences of
    // the whole `separator`. An empty separator yields the whole text as one
    // piece.
    virtual void Split(const std::string& text, const std::string& separator,
                       std::vector<std::string>& pieces) const = 0;

    // Removes white space at both ends.
    virtual void TrimWhitespace(std::string& text) const = 0;
};

}  // namespace Corvelin::MotionControl::Utilities
