#include "utilities/jsonwriter.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>
#include <utility>

#include "utilities/jsonpoolestimate.h"
#include "utilities/utf8characters.h"

namespace Corvelin::MotionControl::Utilities {
namespace {

// The escape letter of each byte that JSON requires to be escaped ('u' for
// the control bytes without a letter of their own, written \u00XX), else 0.
constexpr std::array<char, 256> EscapeLetters = [] {
    std::array<char, 256> letters{};
    for (std::size_t byte = 0; byte < 0x20; ++byte) {
        letters[byte] = 'u';
    }
    letters[static_cast<unsigned char>('"')] = '"';
    letters[static_cast<unsigned char>('\\')] = '\\';
    letters[static_cast<unsigned char>('\b')] = 'b';
    letters[static_cast<unsigned char>('\f')] = 'f';
    letters[static_cast<unsigned char>('\n')] = 'n';
    letters[static_cast<unsigned char>('\r')] = 'r';
    letters[static_cast<unsigned char>('\t')] = 't';
    return letters;
}();

// What a quoted text does with bytes of 0x80 and above, which JSON takes
// only as valid UTF-8.
enum class OtherBytes {
    AsGiven,    // written unchanged, so a text reads back to its very bytes
    ValidJson,  // each byte not in a well-formed sequence as U+FFFD
};

// The offset of the first byte from `at` on that the quoting loop must look
// at: one to escape, or with `other` ValidJson one of 0x80 and above; the
// text's size when there is none. Every character of every log record passes
// through here, so it looks at eight bytes at a time and a run of plain ASCII
// costs a few instructions a word.
std::size_t NextByteToLookAt(std::string_view text, std::size_t at, OtherBytes other) noexcept {
    constexpr std::uint64_t Ones = 0x0101010101010101;
    constexpr std::uint64_t Highs = Ones * 0x80;
    // Flags each byte below `n` (n at most 0x80), bytes of 0x80 and above
    // never. A borrow runs only from a flagged byte towards later ones, so
    // the first byte flagged is exact.
    const auto below = [](std::uint64_t word, std::uint64_t n) { return (word - Ones * n) & ~word & Highs; };
    const std::uint64_t highs = other == OtherBytes::ValidJson ? Highs : 0;
    for (; text.size() - at >= sizeof(std::uint64_t); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, sizeof word);
        if constexpr (std::endian::native == std::endian::big) {
            word = __builtin_bswap64(word);  // the first byte in the lowest lane
        }
        const std::uint64_t flags = below(word, 0x20) | below(word ^ (Ones * '"'), 1) |
                                    below(word ^ (Ones * '\\'), 1) | (word & highs);
        if (flags != 0) {
            return at + static_cast<std::size_t>(std::countr_zero(flags)) / 8;
        }
    }
    for (; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (EscapeLetters[byte] != 0 || (byte >= 0x80 && other == OtherBytes::ValidJson)) {
            break;
        }
    }
    return at;
}

// Appends `text` quoted: `"`, `\` and the bytes with an escape letter
// escaped, every other control byte as \u00XX, bytes of 0x80 and above as
// `other` says. Each run between the bytes looked at goes out in one append.
void AppendQuotedText(std::string& out, std::string_view text, OtherBytes other) {
    static constexpr char HexDigits[] = "0123456789abcdef";
    static constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";
    out += '"';
    std::size_t runStart = 0;
    std::size_t i = 0;
    while ((i = NextByteToLookAt(text, i, other)) < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            // A well-formed sequence stays in the run.
            if (const std::size_t sequence = WellFormedUtf8Length(text, i); sequence != 0) {
                i += sequence;
                continue;
            }
            out.append(text, runStart, i - runStart);
            out += ReplacementCharacter;
        } else {
            out.append(text, runStart, i - runStart);
            const char letter = EscapeLetters[byte];
            const char escape[] = {'\\', letter, '0', '0', HexDigits[byte >> 4], HexDigits[byte & 0x0f]};
            out.append(escape, letter == 'u' ? sizeof escape : 2);
        }
        runStart = ++i;
    }
    out.append(text, runStart, text.size() - runStart);
    out += '"';
}

template <typename Integer>
void AppendDecimal(std::string& out, Integer value) {
    std::array<char, std::numeric_limits<Integer>::digits10 + 3> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// Brings a positive value into [1, 10) when it lies outside [1e-5, 1e7) and
// returns the power of ten taken out. The steps (binary powers of ten from
// 1e256 down) are part of the number format: they decide how the mantissa
// rounds, so other steps would change the last digit of some values.
int Normalize(double& value) noexcept {
    static constexpr std::array<double, 9> positivePowers{1e1, 1e2, 1e4, 1e8, 1e16, 1e32, 1e64, 1e128, 1e256};
    static constexpr std::array<double, 9> negativePowers{1e-1,  1e-2,  1e-4,   1e-8,  1e-16,
                                                          1e-32, 1e-64, 1e-128, 1e-256};
    static constexpr std::array<double, 9> negativePowersPlusOne{1e0,   1e-1,  1e-3,   1e-7,  1e-15,
                                                                 1e-31, 1e-63, 1e-127, 1e-255};
    int exponent = 0;
    if (value >= 1e7) {
        for (std::size_t index = positivePowers.size(); index-- > 0;) {
            if (value >= positivePowers[index]) {
                value *= negativePowers[index];
                exponent += 1 << index;
            }
        }
    } else if (value > 0 && value <= 1e-5) {
        for (std::size_t index = positivePowers.size(); index-- > 0;) {
            if (value < negativePowersPlusOne[index]) {
                value *= positivePowers[index];
                exponent -= 1 << index;
            }
        }
    }
    return exponent;
}

void AppendFractional(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value < 0.0) {
        out += '-';
        value = -value;
    }

    int exponent = Normalize(value);

    // Nine decimal places, one fewer per further digit of the integral part.
    std::uint32_t maxDecimalPart = 1000000000;
    int decimalPlaces = 9;
    auto integral = static_cast<std::uint32_t>(value);
    for (std::uint32_t rest = integral; rest >= 10; rest /= 10) {
        maxDecimalPart /= 10;
        --decimalPlaces;
    }

    double remainder = (value - static_cast<double>(integral)) * static_cast<double>(maxDecimalPart);
    auto decimal = static_cast<std::uint32_t>(remainder);
    remainder -= static_cast<double>(decimal);
    decimal += static_cast<std::uint32_t>(remainder * 2);  // round half up
    if (decimal >= maxDecimalPart) {
        decimal = 0;
        ++integral;
        if (exponent != 0 && integral >= 10) {
            ++exponent;
            integral = 1;
        }
    }
    while (decimalPlaces > 0 && decimal % 10 == 0) {
        decimal /= 10;
        --decimalPlaces;
    }

    AppendDecimal(out, integral);
    if (decimalPlaces > 0) {
        std::array<char, 10> digits{};
        for (int place = decimalPlaces - 1; place >= 0; --place) {
            digits[static_cast<std::size_t>(place)] = static_cast<char>('0' + decimal % 10);
            decimal /= 10;
        }
        out += '.';
        out.append(digits.data(), static_cast<std::size_t>(decimalPlaces));
    }
    if (exponent != 0) {
        out += 'e';
        AppendDecimal(out, exponent);
    }
}

void AppendCompact(std::string& out, const JsonValue& value) {
    switch (value.Kind()) {
    case JsonValueKind::Null:
        out += "null";
        break;
    case JsonValueKind::Bool:
        out += *value.AsBool() ? "true" : "false";
        break;
    case JsonValueKind::Integer:
        if (const auto number = value.AsInt64()) {
            AppendDecimal(out, *number);
        } else {
            AppendDecimal(out, value.AsUInt64().value_or(0));
        }
        break;
    case JsonValueKind::Fractional:
        AppendFractional(out, value.AsDouble().value_or(0.0));
        break;
    case JsonValueKind::String:
        AppendQuotedText(out, *value.AsText(), OtherBytes::AsGiven);
        break;
    case JsonValueKind::Array: {
        out += '[';
        const char* separator = "";
        for (const JsonValue& element : value.Elements()) {
            out += separator;
            AppendCompact(out, element);
            separator = ", ";
        }
        out += ']';
        break;
    }
    case JsonValueKind::Object: {
        out += '{';
        const char* separator = "";
        for (const JsonMember& member : value.Members()) {
            out += separator;
            AppendQuotedText(out, member.name, OtherBytes::AsGiven);
            out += ": ";
            AppendCompact(out, member.value);
            separator = ", ";
        }
        out += '}';
        break;
    }
    }
}

}  // namespace

JsonWriter& JsonWriter::SetString(std::string_view name, std::string_view value) {
    std::string text;
    text.reserve(value.size() + 2);
    AppendQuotedText(text, value, OtherBytes::AsGiven);
    return Set(name, std::move(text), JsonStoredTextBytes(value.size()));
}

JsonWriter& JsonWriter::SetInteger(std::string_view name, std::int64_t value) {
    std::string text;
    AppendDecimal(text, value);
    return Set(name, std::move(text), 0);
}

JsonWriter& JsonWriter::SetUnsigned(std::string_view name, std::uint64_t value) {
    std::string text;
    AppendDecimal(text, value);
    return Set(name, std::move(text), 0);
}

JsonWriter& JsonWriter::SetNumber(std::string_view name, double value) {
    std::string text;
    AppendFractional(text, value);
    return Set(name, std::move(text), 0);
}

JsonWriter& JsonWriter::SetBool(std::string_view name, bool value) {
    return Set(name, value ? "true" : "false", 0);
}

JsonWriter& JsonWriter::SetNull(std::string_view name) {
    return Set(name, "null", 0);
}

std::size_t JsonWriter::MemberCount() const noexcept {
    return members_.size();
}

void JsonWriter::AppendQuoted(std::string& out, std::string_view text) {
    AppendQuotedText(out, text, OtherBytes::ValidJson);
}

std::string JsonWriter::CompactText(const JsonValue& value) {
    std::string out;
    AppendCompact(out, value);
    return out;
}

std::size_t JsonWriter::EstimatedPoolBytes() const noexcept {
    return EstimateJsonPoolBytes(members_.size(), storedTextBytes_);
}

std::string JsonWriter::ToText(Ending ending) const {
    std::string out;
    if (members_.empty()) {
        out = "{}";
    } else {
        std::size_t size = 4;
        for (const Member& member : members_) {
            size += member.name.size() + member.valueText.size() + 8;
        }
        out.reserve(size);
        out += "{\n";
        for (std::size_t i = 0; i < members_.size(); ++i) {
            out += "  ";
            AppendQuotedText(out, members_[i].name, OtherBytes::AsGiven);
            out += ": ";
            out += members_[i].valueText;
            out += i + 1 < members_.size() ? ",\n" : "\n";
        }
        out += '}';
    }
    if (ending == Ending::BraceAndLineFeed) {
        out += '\n';
    }
    return out;
}

void JsonWriter::Clear() noexcept {
    members_.clear();
    storedTextBytes_ = 0;
}

JsonWriter& JsonWriter::Set(std::string_view name, std::string valueText, std::size_t valueStoredTextBytes) {
    const auto addBytes = [this](std::size_t bytes) {
        storedTextBytes_ = bytes > std::numeric_limits<std::size_t>::max() - storedTextBytes_
                               ? std::numeric_limits<std::size_t>::max()
                               : storedTextBytes_ + bytes;
    };
    for (Member& member : members_) {
        if (member.name == name) {
            member.valueText = std::move(valueText);
            addBytes(valueStoredTextBytes);
            return *this;
        }
    }
    members_.push_back(Member{std::string(name), std::move(valueText)});
    addBytes(JsonStoredTextBytes(name.size()));
    addBytes(valueStoredTextBytes);
    return *this;
}

}  // namespace Corvelin::MotionControl::Utilities
