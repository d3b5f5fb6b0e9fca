#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "logging/logtypes.h"
#include "utilities/datetimeutilities.h"

namespace Corvelin::MotionControl::Logging {

// One log line on its way to the outputs. Immutable once its message is
// made, so the queue and every output can share it across threads without a
// lock.
class LogItem {
public:
    LogItem(LogLevel level, LogCategory category, const std::string& message);

    // An item whose message is made later, by BuildMessage (empty until
    // then), with the timestamp the caller took when the line was logged (so
    // an item made later, where it is written, keeps it).
    LogItem(LogLevel level, LogCategory category, const timespec& timestamp,
            std::function<std::string()> buildMessage);

    // An item whose timestamp the caller took when the line was logged, with
    // its message (escaped here).
    LogItem(LogLevel level, LogCategory category, const timespec& timestamp, std::string message);

    // For tests: reads the clock through the given utilities instead of the
    // item's own.
    LogItem(LogLevel level, LogCategory category, const std::string& message,
            Utilities::IDateTimeUtilities& dateTime);

    LogItem(const LogItem&) = delete;
    LogItem& operator=(const LogItem&) = delete;

    // False when the clock could not be read; such an item is never output.
    bool IsValid() const { return valid_; }
    LogLevel GetLogLevel() const { return level_; }
    LogCategory GetLogCategory() const { return category_; }
    const std::string& GetLogMessage() const { return message_; }
    std::string GetLogLevelString() const;
    std::string GetLogCategoryString() const;
    const timespec& GetTimeStamp() const { return timestamp_; }

    // The timestamp's seconds broken down in the local time zone; all fields
    // zero when that fails.
    std::tm GetLogLocaleTimeStamp() const;
    // Local date and time with milliseconds, 23 characters.
    std::string GetLogTimeStampString() const;

    // Replaces control bytes as log outputs need: tab, line feed, vertical
    // tab, form feed and carriage return become two-byte escapes, every other
    // control byte is dropped; all other bytes (UTF-8 included) pass through.
    static std::string EscapeMessage(const std::string& text);

    // Makes a deferred message (and escapes it) once; does nothing for an
    // item made with its message. Called by the one thread that outputs the
    // item, before any output reads the message. May throw what the builder
    // throws.
    void BuildMessage();

private:
    void Build(LogLevel level, LogCategory category, const std::string& message);

    Utilities::DateTimeUtilities ownDateTime_;
    Utilities::IDateTimeUtilities* dateTime_;
    bool valid_ = false;
    LogCategory category_ = LogCategory::Internal;
    LogLevel level_ = LogLevel::Information;
    std::string message_;
    std::function<std::string()> buildMessage_;
    timespec timestamp_{};
};

}  // namespace Corvelin::MotionControl::Logging
