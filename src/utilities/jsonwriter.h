#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "utilities/jsonvalue.h"

namespace Corvelin::MotionControl::Utilities {

// Builds one flat JSON object (log lines, settings exports, discrete-value
// lists) and prints it in the layout this system has always written:
//
//   {
//     "name": value,
//     "other": value
//   }
//
// Two blanks of indentation, one member per line, members in the order they
// were first set, line feeds only (no carriage returns). An object without
// members prints as {}.
//
// Setting a name that is already present replaces its value in place, so the
// member keeps its first position.
//
// Texts (names and string values) are escaped only where JSON demands it:
// `"` and `\` and the control bytes backspace, form feed, line feed, carriage
// return and tab become \" \\ \b \f \n \r \t, the other control bytes \u00XX
// (\u0001). Every other byte, bytes of 0x80 and above included, is written
// unchanged, so a text reads back to its very bytes.
//
// Fractional numbers are written in this writer's own fixed form. The value
// is taken as a double (a float is widened first, so 0.1f prints as
// 0.100000001 while the double 0.1 prints as 0.1) and split into an integral
// part and at most nine decimal places, one place fewer for every digit the
// integral part has beyond the first; the last place is rounded and trailing
// zeros are dropped, so integral values have no fraction (3.0 prints as 3).
// Values of 1e7 and above, and positive values of 1e-5 and below, are written
// as a mantissa in [1, 10) with the same rule followed by e and the decimal
// exponent (12345678.9 prints as 1.23456789e7, 1e-5 as 1e-5). NaN and the
// infinities print as null; -0.0 prints as 0. Integers are written in decimal.
//
// A writer is a plain value: not thread-safe, cheap to copy and to clear.
// Operations throw nothing but std::bad_alloc.
class JsonWriter {
public:
    // What follows the closing brace.
    enum class Ending { Brace, BraceAndLineFeed };

    JsonWriter& SetString(std::string_view name, std::string_view value);
    JsonWriter& SetInteger(std::string_view name, std::int64_t value);
    JsonWriter& SetUnsigned(std::string_view name, std::uint64_t value);
    JsonWriter& SetNumber(std::string_view name, double value);
    JsonWriter& SetBool(std::string_view name, bool value);
    JsonWriter& SetNull(std::string_view name);

    std::size_t MemberCount() const noexcept;

    // The pool bytes the object takes by the cost model of jsonpoolestimate.h:
    // one slot per member, plus every name and every string value set so far
    // with its terminating byte. A value replaced by a later Set still counts,
    // as it did in the fixed pools, so the estimate never falls.
    std::size_t EstimatedPoolBytes() const noexcept;

    std::string ToText(Ending ending) const;

    // Removes every member and resets the estimate.
    void Clear() noexcept;

    // Appends `text` as a JSON string for callers that print a fixed layout
    // straight into their own buffer (log records), whatever bytes it holds:
    // escaped as above, well-formed UTF-8 unchanged, and each byte of a
    // sequence that is not UTF-8 as U+FFFD, so the result is always valid
    // JSON text. (Set* keep bytes of 0x80 and above as they are: an export
    // must read back to the very bytes it was given.)
    static void AppendQuoted(std::string& out, std::string_view text);

    // A parsed value as JSON text on one line, for a sentence that shows a
    // value the caller wrote: `null`, `true`, `-5`, `1.5`, `[1, "a"]`,
    // `{"b": {}}`; numbers as above, strings escaped as Set* escape them.
    static std::string CompactText(const JsonValue& value);

private:
    struct Member {
        std::string name;
        std::string valueText;  // already in its printed form
    };

    JsonWriter& Set(std::string_view name, std::string valueText, std::size_t valueStoredTextBytes);

    std::vector<Member> members_;
    std::size_t storedTextBytes_ = 0;
};

}  // namespace Corvelin::MotionControl::Utilities
