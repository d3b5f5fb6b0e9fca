/*
 * Turns a text into a bounded ASCII quotation byte by byte, so a multi-byte UTF-8 character
 * becomes several \xNN escapes.
 */
#include "utilities/quotedforlog.h"

namespace Corvelin::MotionControl::Utilities {

std::string QuotedForLog(std::string_view text) {
    static constexpr char HexDigits[] = "0123456789abcdef";
    const std::string_view shown = text.substr(0, QuotedForLogShownBytes);
    std::string quoted;
    quoted.reserve(shown.size() + 8);
    quoted += '"';
    for (const char character : shown) {
        // Where char is signed, byte 0xe9 would be negative and give a negative index into
        // HexDigits; as unsigned it prints as \xe9.
        const auto byte = static_cast<unsigned char>(character);
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
            quoted += character;
        } else if (byte < 0x20 || byte > 0x7e) {
            quoted += "\\x";
            quoted += HexDigits[byte >> 4];
            quoted += HexDigits[byte & 0x0f];
        } else {
            quoted += character;
        }
    }
    quoted += '"';
    if (text.size() > shown.size()) {
        quoted += "...";
    }
    return quoted;
}

}  // namespace Corvelin::MotionControl::Utilities
