#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "logging/iaddtexttolog.h"
#include "logging/iloggingenumconverter.h"
#include "logging/logitem.h"
#include "logging/logtypes.h"
#include "settings/igetsetting.h"

namespace Corvelin::MotionControl::Logging {

// The log-file output of the logging manager. Called from one thread at a
// time; the manager serialises its calls.
class IFileLogger {
public:
    virtual ~IFileLogger() = default;

    // Reads the file settings (folder, format, level, size limit, retention)
    // and creates the folder. False when file logging is unavailable.
    virtual bool Initialize(std::shared_ptr<Settings::IGetSetting> settings, ILoggingEnumConverter& converter,
                            IAddTextToLog& logger) = 0;

    // The layout the file wants the item in; empty when the item is more
    // verbose than the file level.
    virtual std::optional<LogFormat> GetRequiredFormatForItem(const std::shared_ptr<LogItem>& item) const = 0;

    // Whether the file takes items of this level (any category).
    virtual bool TakesLevel(LogLevel level) const = 0;

    // Writes one line, already in the file's layout, into the file of the
    // line's (local) date. False when the file could not take the line (a
    // full disk, a size limit): the line is lost, and the file still ends
    // with its last whole line. True otherwise, also when the line was not
    // written because no file could be opened (such lines are dropped, as
    // ever, without a report).
    virtual bool AddLogItem(const std::string& line, const std::tm& lineTime) = 0;

    // The quoted path of the file and the system's text of the last failed
    // write; empty before any.
    virtual std::string GetWriteFailure() const = 0;

    // Closes the current file and, at most once an hour, removes the files of
    // the oldest dates beyond the number of days to keep.
    virtual void Close() = 0;
};

}  // namespace Corvelin::MotionControl::Logging
