/*
 * Builds the quoted form in one pass over the part of the text that Utf8KeptLength keeps, choosing
 * for each position between a backslash escape, a plain copy, a whole UTF-8 character and a hex
 * escape.
 */
#include "utilities/escapedandquoted.h"

#include "utilities/utf8characters.h"

namespace Corvelin::MotionControl::Utilities {

std::string EscapedAndQuoted(std::string_view text) {
    static constexpr char HexDigits[] = "0123456789abcdef";
    const std::size_t shown = Utf8KeptLength(text, EscapedAndQuotedShownBytes);
    std::string quoted;
    quoted.reserve(shown + 8);
    quoted += '"';
    for (std::size_t i = 0; i < shown; ++i) {
        const char character = text[i];
        const auto byte = static_cast<unsigned char>(character);
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
            quoted += character;
        } else if (byte >= 0x20 && byte < 0x7f) {
            quoted += character;
        } else if (const std::size_t length = byte >= 0x80 ? WellFormedUtf8Length(text, i) : 0; length != 0) {
            // The cut never falls inside a character: it ends within `shown`.
            quoted.append(text, i, length);
            // The loop's own increment supplies the last step: a three-byte character at 4 moves i
            // to 6, then 7.
            i += length - 1;
        } else {
            quoted += "\\x";
            // High half first: byte 0x1B becomes \x1b.
            quoted += HexDigits[byte >> 4];
            quoted += HexDigits[byte & 0x0f];
        }
    }
    quoted += '"';
    if (text.size() > shown) {
        quoted += "...";
    }
    return quoted;
}

}  // namespace Corvelin::MotionControl::Utilities
