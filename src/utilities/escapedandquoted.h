#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Corvelin::MotionControl::Utilities {

// At most this many bytes of an outside text are shown in a sentence the
// library adds about it.
inline constexpr std::size_t EscapedAndQuotedShownBytes = 128;

// The one form in which a sentence the library adds about text that came
// from outside (a refused setting's name or value, a refused port path, a
// simulation description's words, a calibration file's path, a log file
// name it passed over) shows that text: between double quotes, with a quote
// and a backslash escaped (\" \\), and each control byte (below 0x20, and
// 0x7F) and each byte that is not part of a well-formed UTF-8 character
// written as its value (\xNN); every well-formed UTF-8 character is kept as
// it is. A text longer than EscapedAndQuotedShownBytes is cut there, or at the
// start of the character the cut would fall inside, with "..." after the
// closing quote. Whatever bytes the text holds, the result is valid UTF-8
// without control bytes, of at most 4 * 128 + 5 bytes, so it can neither end
// the quotes early, forge a line, nor make a line long. Lines whose form
// shows the text as given use BoundedForLog instead. Any thread; throws only
// std::bad_alloc.
std::string EscapedAndQuoted(std::string_view text);

}  // namespace Corvelin::MotionControl::Utilities
