#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Corvelin::MotionControl::Utilities {

// At most this many bytes of any one outside text are shown in a log line
// that shows the text as given.
inline constexpr std::size_t BoundedForLogShownBytes = 2048;

// The form in which a log line whose wording shows outside text as given (a
// call line's text argument, a settings text, a device or transport string,
// a port, host or folder) shows it: unchanged, between the line's own quotes
// where it has them. A text longer than BoundedForLogShownBytes is cut
// there, or at the start of the well-formed UTF-8 character the cut would
// fall inside, and "..." follows it. So a line shows at most
// BoundedForLogShownBytes + 3 bytes of a text however long it is, and never
// half a character. The sentences the library adds about outside text quote
// it with EscapedAndQuoted instead. Any thread; throws only std::bad_alloc.
std::string BoundedForLog(std::string_view text);

// BoundedForLog's text between double quotes, for the lines whose wording
// puts it there: bounded, nothing escaped (EscapedAndQuoted escapes). Any
// thread; throws only std::bad_alloc.
std::string BoundedAndQuoted(std::string_view text);

}  // namespace Corvelin::MotionControl::Utilities
