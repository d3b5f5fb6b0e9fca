/*
 * Narrows a view past the surrounding blanks and one plus sign, then builds the number digit by
 * digit.
 */
#include "utilities/unsigneddecimal.h"

#include <limits>

namespace Corvelin::MotionControl::Utilities {

namespace {

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

}  // namespace

bool ParseUnsignedDecimal(std::string_view text, std::uint32_t& value) noexcept {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    // Taken once and after the blanks, so "++5" and "+ 5" fail at the digit check.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    std::uint64_t result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        result = result * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after each digit keeps the 64-bit sum from wrapping: it never exceeds
        // 42949672959.
        if (result > std::numeric_limits<std::uint32_t>::max()) {
            return false;
        }
    }
    value = static_cast<std::uint32_t>(result);
    return true;
}

}  // namespace Corvelin::MotionControl::Utilities
