/*
 * Renders a log item as text in either layout. Format turns away a null or invalid item with an
 * error text, then picks the layout. The JSON path estimates the document's size first: a record
 * that fits is printed straight into the caller's buffer, and one that does not goes through the
 * JSON writer without its message.
 */
#include "logging/logitemformatter.h"

#include "utilities/jsonpoolestimate.h"
#include "utilities/jsonwriter.h"

namespace Corvelin::MotionControl::Logging {

namespace {

// "Error" at width 11 gets six spaces; a text longer than the width shifts what follows it.
void AppendPadded(std::string& out, const std::string& text, std::size_t width) {
    out += text;
    if (text.size() < width) {
        out.append(width - text.size(), ' ');
    }
}

}  // namespace

std::string LogItemFormatter::Format(const std::shared_ptr<LogItem>& item, LogFormat format) {
    if (!item || !item->IsValid()) {
        return "ERROR: Invalid log item\n";
    }
    switch (format) {
        case LogFormat::SemiStructured:
            return FormatSemiStructured(*item);
        case LogFormat::ConcatenatedJson:
            return FormatConcatenatedJson(*item);
    }
    // Reached only by a value outside the enumerators, such as one cast from 7, which is reported
    // as "(7)".
    return "ERROR: Unsupported log format (" + std::to_string(static_cast<std::uint32_t>(format)) + ")\n";
}

std::string LogItemFormatter::FormatSemiStructured(const LogItem& item) {
    const std::string& message = item.GetLogMessage();
    std::string line;
    // Apart from the message a line takes 55 bytes (23 + 2 + 11 + 3 + 13 + 2 + 1), so 64 normally
    // spares a reallocation.
    line.reserve(64 + message.size());
    AppendPadded(line, item.GetLogTimeStampString(), 23);
    line += " [";
    AppendPadded(line, item.GetLogLevelString(), 11);
    line += "] [";
    AppendPadded(line, item.GetLogCategoryString(), 13);
    line += "] ";
    line += message;
    line += '\n';
    return line;
}

std::string LogItemFormatter::FormatConcatenatedJson(const LogItem& item) {
    std::string out;
    AppendConcatenatedJson(out, item);
    return out;
}

void LogItemFormatter::AppendConcatenatedJson(std::string& out, const LogItem& item) {
    using Utilities::JsonStoredTextBytes;
    const std::string& message = item.GetLogMessage();
    const std::string timestamp = item.GetLogTimeStampString();
    const std::string_view level = LookUpName(LogLevelNames, item.GetLogLevel());
    const std::string_view category = LookUpName(LogCategoryNames, item.GetLogCategory());
    // The writer's own estimate of these four members, worked out here so
    // the usual record is printed straight into `out`.
    constexpr std::size_t namesBytes = JsonStoredTextBytes(9) + JsonStoredTextBytes(5) + JsonStoredTextBytes(8) +
                                       JsonStoredTextBytes(7);
    // The 9, 5, 8 and 7 above are the lengths of the member names and must follow any renaming.
    const std::size_t valuesBytes = JsonStoredTextBytes(timestamp.size()) + JsonStoredTextBytes(level.size()) +
                                    JsonStoredTextBytes(category.size()) + JsonStoredTextBytes(message.size());
    if (Utilities::EstimateJsonPoolBytes(4, namesBytes + valuesBytes) <= Utilities::JsonPoolBytes) {
        out.reserve(out.size() + 80 + timestamp.size() + message.size());
        out += "{\n  \"timestamp\": ";
        Utilities::JsonWriter::AppendQuoted(out, timestamp);
        out += ",\n  \"level\": ";
        Utilities::JsonWriter::AppendQuoted(out, level);
        out += ",\n  \"category\": ";
        Utilities::JsonWriter::AppendQuoted(out, category);
        out += ",\n  \"message\": ";
        // Quoting escapes the backslashes that EscapeMessage put in, so a JSON reader gets back a
        // backslash and a t, not a tab.
        Utilities::JsonWriter::AppendQuoted(out, message);
        out += "\n}\n";
        return;
    }
    // The length reported here counts bytes of the escaped message, so a logged tab counts as two.
    Utilities::JsonWriter writer;
    writer.SetString("timestamp", timestamp)
        .SetString("level", level)
        .SetString("category", category)
        .SetString("message", "")
        .SetString("messageinvalid",
                   "Error converting the message text to JSON (" + std::to_string(message.size()) + " characters)");
    out += writer.ToText(Utilities::JsonWriter::Ending::BraceAndLineFeed);
}

}  // namespace Corvelin::MotionControl::Logging
