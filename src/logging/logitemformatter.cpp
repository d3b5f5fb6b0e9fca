#include "logging/logitemformatter.h"

#include "utilities/jsonpoolestimate.h"
#include "utilities/jsonwriter.h"

namespace Corvelin::MotionControl::Logging {

namespace {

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
    return "ERROR: Unsupported log format (" + std::to_string(static_cast<std::uint32_t>(format)) + ")\n";
}

std::string LogItemFormatter::FormatSemiStructured(const LogItem& item) {
    const std::string& message = item.GetLogMessage();
    std::string line;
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
    const std::string& message = item.GetLogMessage();
    Utilities::JsonWriter writer;
    writer.SetString("timestamp", item.GetLogTimeStampString())
        .SetString("level", item.GetLogLevelString())
        .SetString("category", item.GetLogCategoryString())
        .SetString("message", message);
    if (writer.EstimatedPoolBytes() > Utilities::JsonPoolBytes) {
        writer.SetString("message", "");
        writer.SetString("messageinvalid", "Error converting the message text to JSON (" +
                                               std::to_string(message.size()) + " characters)");
    }
    return writer.ToText(Utilities::JsonWriter::Ending::BraceAndLineFeed);
}

}  // namespace Corvelin::MotionControl::Logging
