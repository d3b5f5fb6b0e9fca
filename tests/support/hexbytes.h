#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvelin::MotionControl::Testing {

using Bytes = std::vector<std::byte>;

// "43 04 01 00 50 01" (or "430401005001", "43,04,...") as bytes: pairs of
// hexadecimal digits in either case, with blanks, commas or line breaks
// allowed between pairs. Malformed text fails the running test and gives an
// empty vector.
Bytes Hex(std::string_view text);

// As Hex, with "??" standing for any byte: an empty optional. False, with the
// pattern left empty, for malformed text.
bool ParseHexPattern(std::string_view text, std::vector<std::optional<std::byte>>& pattern);

// Two upper-case digits per byte separated by blanks, as the communication
// log writes them: "43 04 01 00 50 01".
std::string ToHex(const std::byte* bytes, std::size_t count);
std::string ToHex(const Bytes& bytes);

}  // namespace Corvelin::MotionControl::Testing
