#pragma once

#include <string>

#include "core/resultcode.h"
#include "logging/logtypes.h"

namespace Corvelin::MotionControl::Logging {

// The logging interface nearly every class holds. A class given none logs
// nothing.
class IAddTextToLog {
public:
    virtual ~IAddTextToLog() = default;

    // 12 for level None or Unknown or category Unknown, 9 when the item
    // cannot be made, else 0.
    virtual ResultCode AddTextToLog(LogLevel level, LogCategory category, const std::string& message) = 0;

    // The fire-and-forget form, for callers that can do nothing about a
    // line that is not logged (the line is lost; the caller's own result
    // still tells what happened). Same thread and blocking as AddTextToLog.
    void LogLine(LogLevel level, LogCategory category, const std::string& message) {
        static_cast<void>(AddTextToLog(level, category, message));
    }

    // For a result the caller cannot act on but must not hide: logs
    // "<what> failed with <Name>(<n>)" at Warning unless `code` is Success.
    void LogIfFailed(ResultCode code, LogCategory category, const std::string& what) {
        if (code != ResultCode::Success) {
            LogLine(LogLevel::Warning, category,
                    what + " failed with " + GetResultCodeDisplayText(code) + "(" +
                        std::to_string(ToUnderlying(code)) + ")");
        }
    }
};

}  // namespace Corvelin::MotionControl::Logging
