#pragma once

#include <memory>
#include <string>

#include "logging/logitem.h"
#include "logging/logtypes.h"

namespace Corvelin::MotionControl::Logging {

// Turns a log item into the text of one of the two log layouts.
//
// SemiStructured, one line:
//   2024-05-01 09:05:07.004 [Error      ] [Communication] message
// the level padded to 11 and the category to 13 characters, never cut.
//
// ConcatenatedJson, one pretty-printed object ending in "}" and a line feed,
// with "timestamp", "level", "category" and "message" in that order. A
// message that would not fit the 10240-byte log document is replaced by ""
// and a fifth member "messageinvalid" gives its length instead.
class LogItemFormatter {
public:
    static std::string Format(const std::shared_ptr<LogItem>& item, LogFormat format);
    static std::string FormatSemiStructured(const LogItem& item);
    static std::string FormatConcatenatedJson(const LogItem& item);
    // The same record appended to `out`, so a caller can reuse one buffer.
    static void AppendConcatenatedJson(std::string& out, const LogItem& item);
};

}  // namespace Corvelin::MotionControl::Logging
