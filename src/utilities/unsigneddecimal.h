#pragma once

#include <cstdint>
#include <string_view>

namespace Corvelin::MotionControl::Utilities {

// Reads a serial number written as text: the whole text must be an unsigned
// decimal number from 0 to 4294967295, optionally signed with '+' and
// surrounded by blanks or tabs. Anything else (a minus sign, other bytes,
// an empty text, a value out of range) gives false and leaves value
// unchanged. Any thread; no allocation.
bool ParseUnsignedDecimal(std::string_view text, std::uint32_t& value) noexcept;

}  // namespace Corvelin::MotionControl::Utilities
