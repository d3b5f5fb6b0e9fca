/*
 * Shortens outside text for log lines; the quoted form adds its quotes after the cut, so they are
 * never cut off.
 */
#include "utilities/boundedforlog.h"

#include "utilities/utf8characters.h"

namespace Corvelin::MotionControl::Utilities {

std::string BoundedForLog(std::string_view text) {
    const std::size_t shown = Utf8KeptLength(text, BoundedForLogShownBytes);
    std::string bounded(text.substr(0, shown));
    // With dots and quotes, a line gets at most 2053 bytes.
    if (shown < text.size()) {
        bounded += "...";
    }
    return bounded;
}

std::string BoundedAndQuoted(std::string_view text) {
    std::string quoted = "\"";
    quoted += BoundedForLog(text);
    quoted += '"';
    return quoted;
}

}  // namespace Corvelin::MotionControl::Utilities
