/*
 * Holds one log line's level, category, timestamp and text, and escapes the text before an output
 * can read it. Constructors given no timestamp go through Build, which reads the clock and leaves
 * the item invalid when that fails; those given one are valid from the start. A deferred item
 * carries a builder in place of its text until BuildMessage runs it.
 */
#include "logging/logitem.h"

#include <algorithm>
#include <utility>

namespace Corvelin::MotionControl::Logging {
namespace {

// A byte that passes through EscapeMessage unchanged.
bool IsPlainLogByte(char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up would compare as negative and be taken for
    // control bytes without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte != 0x7F;
}

// Most messages need no escape: those are taken as they are, uncopied.
std::string EscapedIfNeeded(std::string message) {
    if (std::all_of(message.begin(), message.end(), IsPlainLogByte)) {
        return message;
    }
    return LogItem::EscapeMessage(message);
}

}  // namespace

// The pointer refers to a member of the same object, which holds because an item can be neither
// copied nor moved.
LogItem::LogItem(LogLevel level, LogCategory category, const std::string& message) : dateTime_(&ownDateTime_) {
    Build(level, category, message);
}

LogItem::LogItem(LogLevel level, LogCategory category, const std::string& message,
                 Utilities::IDateTimeUtilities& dateTime)
    : dateTime_(&dateTime) {
    Build(level, category, message);
}

LogItem::LogItem(LogLevel level, LogCategory category, const timespec& timestamp,
                 std::function<std::string()> buildMessage)
    : dateTime_(&ownDateTime_),
      valid_(true),
      category_(category),
      level_(level),
      buildMessage_(std::move(buildMessage)),
      timestamp_(timestamp) {}

LogItem::LogItem(LogLevel level, LogCategory category, const timespec& timestamp, std::string message)
    : dateTime_(&ownDateTime_),
      valid_(true),
      category_(category),
      level_(level),
      message_(EscapedIfNeeded(std::move(message))),
      timestamp_(timestamp) {}

void LogItem::BuildMessage() {
    if (!buildMessage_) {
        return;
    }
    // Released first: a builder that throws is not tried again.
    const auto build = std::move(buildMessage_);
    // A moved-from std::function has an unspecified state, so this reset is what makes a second
    // call return early.
    buildMessage_ = nullptr;
    message_ = EscapedIfNeeded(build());
}

void LogItem::Build(LogLevel level, LogCategory category, const std::string& message) {
    // When the clock fails, the level, category and message keep their defaults and valid_ stays
    // false.
    if (!dateTime_->GetNow(timestamp_)) {
        return;
    }
    level_ = level;
    category_ = category;
    message_ = EscapeMessage(message);
    valid_ = true;
}

std::string LogItem::EscapeMessage(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (IsPlainLogByte(c)) {
            escaped.push_back(c);
            continue;
        }
        // Each escape takes two bytes and a dropped byte none: a, tab, 0x01, b becomes the four
        // characters a\tb.
        switch (static_cast<unsigned char>(c)) {
            case '\t': escaped += "\\t"; break;
            case '\n': escaped += "\\n"; break;
            case '\v': escaped += "\\v"; break;
            case '\f': escaped += "\\f"; break;
            case '\r': escaped += "\\r"; break;
            default: break;  // other control bytes would corrupt a console or a log line
        }
    }
    return escaped;
}

std::string LogItem::GetLogLevelString() const { return std::string(LookUpName(LogLevelNames, level_)); }

std::string LogItem::GetLogCategoryString() const { return std::string(LookUpName(LogCategoryNames, category_)); }

std::tm LogItem::GetLogLocaleTimeStamp() const {
    std::tm local{};
    // On failure a fresh tm is returned, so no partly filled fields get out.
    if (!Utilities::DateTimeUtilities::ToLocalTime(timestamp_.tv_sec, local)) {
        return std::tm{};
    }
    return local;
}

std::string LogItem::GetLogTimeStampString() const {
    timespec when = timestamp_;
    return dateTime_->GetDisplayText(when);
}

}  // namespace Corvelin::MotionControl::Logging
