/*
 * Escapes byte by byte, so a multi-byte character may become several escapes.
 */
#include "support/printabletestname.h"

#include <cctype>

namespace Corvelin::MotionControl::Testing {

std::string PrintableTestName(std::string_view bytes) {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    if (bytes.empty()) {
        // Parentheses are escaped below, so no other input yields this name.
        return "(empty)";
    }
    std::string text;
    for (char c : bytes) {
        // isalnum needs a non-negative value, and the shift below must stay within 0 to 15.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || std::string_view(" .,:/_-=").find(c) != std::string_view::npos) {
            text += c;
        } else {
            text += "\\x";
            text += hexDigits[byte >> 4];
            text += hexDigits[byte & 0x0F];
        }
    }
    return text;
}

}  // namespace Corvelin::MotionControl::Testing
