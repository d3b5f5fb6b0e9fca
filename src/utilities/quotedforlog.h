#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Corvelin::MotionControl::Utilities {

// At most this many bytes of an outside text are shown in a log line.
inline constexpr std::size_t QuotedForLogShownBytes = 128;

// The one form in which a log line shows text that came from outside the
// library (a caller's setting name or value, a transport or device text, a
// path, a simulation description's words, a controller's text): between
// double quotes, with a quote, a backslash and every byte outside printable
// ASCII escaped (\" \\ \xNN), and a text longer than QuotedForLogShownBytes
// cut there, with "..." after the closing quote. Whatever bytes the text
// holds, the result is printable ASCII of at most 4 * 128 + 5 bytes, so it
// can neither end the quotes early, forge a line, nor make a line long.
// Any thread; throws only std::bad_alloc.
std::string QuotedForLog(std::string_view text);

}  // namespace Corvelin::MotionControl::Utilities
