#pragma once

#include <functional>
#include <new>
#include <string>
#include <string_view>

#include "utilities/resultcode.h"
#include "logging/logtypes.h"
#include "threading/ithreadlog.h"

namespace Corvelin::MotionControl::Logging {

// The logging interface nearly every class holds. A class given none logs
// nothing. Any thread may call it.
class IAddTextToLog : public Threading::IThreadLog {
public:
    // Makes a message on demand; must own everything it uses, as it may run
    // later on another thread.
    using MessageBuilder = std::function<std::string()>;

    ~IAddTextToLog() override = default;

    // A worker thread's start and stop lines, in category Internal.
    void LogThreadWarning(const std::string& text) final { LogLine(LogLevel::Warning, LogCategory::Internal, text); }
    void LogThreadError(const std::string& text) final { LogLine(LogLevel::Error, LogCategory::Internal, text); }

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

    // Whether any output would take an item of this level and category now,
    // so that a caller can skip making a costly message nobody reads. Never
    // blocks. Outputs may change at any moment: the answer is a hint, and an
    // item logged regardless is filtered as usual. A logger that cannot tell
    // answers true.
    virtual bool IsLogged(LogLevel /*level*/, LogCategory /*category*/) { return true; }

    // Logs the message `build` makes, calling it only if an output takes the
    // item; a logger that queues its items may call it later on its own
    // thread, so the caller pays only for what `build` captures. Codes as
    // AddTextToLog; 12 also for an empty builder.
    virtual ResultCode AddDeferredTextToLog(LogLevel level, LogCategory category, MessageBuilder build) {
        if (!build) {
            return ResultCode::InvalidArgument;
        }
        if (!IsLogged(level, category)) {
            return ResultCode::Success;
        }
        try {
            return AddTextToLog(level, category, build());
        } catch (const std::bad_alloc&) {
            return ResultCode::AllocationError;
        }
    }

    // Makes a message from the two texts it is given; a plain function, so
    // it owns nothing.
    using PartsBuilder = std::string (*)(std::string_view head, std::string_view data);

    // As AddDeferredTextToLog, with the message made by `build` from copies
    // of `head` and `data` (the texts need live only for the call). A
    // logger that queues keeps the copies in buffers it reuses, so a caller
    // logging line after line (a packet line per packet read) allocates
    // nothing for them. Codes as AddDeferredTextToLog.
    virtual ResultCode AddDeferredPartsToLog(LogLevel level, LogCategory category, PartsBuilder build,
                                             std::string_view head, std::string_view data) {
        if (build == nullptr) {
            return ResultCode::InvalidArgument;
        }
        if (!IsLogged(level, category)) {
            return ResultCode::Success;
        }
        try {
            return AddDeferredTextToLog(level, category, [build, head = std::string(head), data = std::string(data)] {
                return build(head, data);
            });
        } catch (const std::bad_alloc&) {
            return ResultCode::AllocationError;
        }
    }
};

}  // namespace Corvelin::MotionControl::Logging
