#include "utilities/utf8characters.h"

namespace Corvelin::MotionControl::Utilities {

namespace {

// The longest sequence has three bytes after its first.
constexpr std::size_t MostFollowingBytes = 3;

bool IsFollowingByte(unsigned char byte) noexcept { return byte >= 0x80 && byte <= 0xBF; }

}  // namespace

std::size_t WellFormedUtf8Length(std::string_view text, std::size_t at) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (at >= text.size()) {
        return 0;
    }
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range the second byte must lie in
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() - at < length || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsFollowingByte(byte(at + i))) {
            return 0;
        }
    }
    return length;
}

std::size_t Utf8KeptLength(std::string_view text, std::size_t limit) noexcept {
    if (text.size() <= limit) {
        return text.size();
    }
    // Back over the following bytes before the cut to the byte that would
    // begin their character.
    for (std::size_t back = 1; back <= MostFollowingBytes && back <= limit; ++back) {
        const std::size_t start = limit - back;
        if (!IsFollowingByte(static_cast<unsigned char>(text[start]))) {
            return WellFormedUtf8Length(text, start) > back ? start : limit;
        }
    }
    return limit;
}

}  // namespace Corvelin::MotionControl::Utilities
