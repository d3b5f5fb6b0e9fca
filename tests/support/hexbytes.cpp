/*
 * Converts between byte vectors and hexadecimal text for tests. ParseHexPattern does all the
 * reading, wildcards included; Hex runs it and then insists that every byte is exact. ToHex writes
 * text that Hex can read back.
 */
#include "support/hexbytes.h"

#include <gtest/gtest.h>

namespace Corvelin::MotionControl::Testing {

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool ParseHexPattern(std::string_view text, std::vector<std::optional<std::byte>>& pattern) {
    pattern.clear();
    std::size_t position = 0;
    while (position < text.size()) {
        if (IsSeparator(text[position])) {
            ++position;
            continue;
        }
        // A lone digit at the end has no partner, so the whole text is refused.
        if (position + 1 >= text.size()) {
            pattern.clear();
            return false;
        }
        const char high = text[position];
        const char low = text[position + 1];
        position += 2;
        if (high == '?' && low == '?') {
            pattern.emplace_back();
            continue;
        }
        // A separator inside a pair ends up here as a non-digit, so "4 3" is malformed.
        const int highValue = DigitValue(high);
        const int lowValue = DigitValue(low);
        if (highValue < 0 || lowValue < 0) {
            pattern.clear();
            return false;
        }
        // "4F" gives 4 * 16 + 15 = 79.
        pattern.emplace_back(static_cast<std::byte>(highValue * 16 + lowValue));
    }
    return true;
}

Bytes Hex(std::string_view text) {
    std::vector<std::optional<std::byte>> pattern;
    bool exact = ParseHexPattern(text, pattern);
    Bytes bytes;
    for (const auto& value : pattern) {
        if (!value) {
            exact = false;
            break;
        }
        bytes.push_back(*value);
    }
    if (!exact) {
        // Marks the test as failed but doesn't stop it, so the caller carries on with an empty
        // vector.
        ADD_FAILURE() << "Not a hexadecimal byte text: \"" << text << "\"";
        return {};
    }
    return bytes;
}

std::string ToHex(const std::byte* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    // Null gives an empty text whatever the count.
    if (bytes == nullptr) {
        return text;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0) {
            text.push_back(' ');
        }
        const auto value = std::to_integer<unsigned>(bytes[i]);
        // The high four bits come first: 0x4F gives '4', then 'F'.
        text.push_back(digits[value >> 4]);
        text.push_back(digits[value & 0x0F]);
    }
    return text;
}

std::string ToHex(const Bytes& bytes) { return ToHex(bytes.data(), bytes.size()); }

}  // namespace Corvelin::MotionControl::Testing
