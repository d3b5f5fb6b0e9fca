#pragma once

#include <cstddef>
#include <string_view>

namespace Corvelin::MotionControl::Utilities {

// The length of the well-formed UTF-8 sequence of two to four bytes that
// begins `text` at `at` (no overlong forms, no surrogates, nothing past
// U+10FFFF), or 0 when none begins there (an ASCII byte included). Any
// thread; no allocation.
std::size_t WellFormedUtf8Length(std::string_view text, std::size_t at) noexcept;

// How many bytes of `text` to keep for at most `limit` of them: the whole
// text when it is no longer, else `limit`, or less when `limit` falls inside
// a well-formed UTF-8 character: then the cut backs off to that character's
// start, so a character is never cut in half. Bytes that form no character
// are cut where the limit falls. Any thread; no allocation.
std::size_t Utf8KeptLength(std::string_view text, std::size_t limit) noexcept;

}  // namespace Corvelin::MotionControl::Utilities
