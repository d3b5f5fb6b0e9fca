#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logging/iaddtexttolog.h"
#include "logging/iloggingenumconverter.h"
#include "logging/logitem.h"
#include "logging/logtypes.h"
#include "settings/igetsetting.h"

namespace Corvelin::MotionControl::Logging {

// What became of the lines handed to a file logger: taken (written, or
// dropped because file logging has no folder, which was told at the start)
// or lost (no file could take them: a full disk, a size limit, no file of
// the folder that could be opened).
struct FileLineCounts {
    std::uint64_t taken = 0;
    std::uint64_t lost = 0;
    // Lines are still being lost: the last loss is not yet followed by
    // writes of at least the lost line's length (a shorter line fitting on
    // a full disk shows no room again).
    bool losing = false;
};

// The log-file output of the logging manager. Called from one thread at a
// time; the manager serialises its calls.
class IFileLogger {
public:
    virtual ~IFileLogger() = default;

    // Reads the file settings (folder, format, level, size limit, folder
    // bound, retention) and creates the folder. False when file logging is
    // unavailable.
    virtual bool Initialize(std::shared_ptr<Settings::IGetSetting> settings, ILoggingEnumConverter& converter,
                            IAddTextToLog& logger) = 0;

    // The layout the file wants the item in; empty when the item is more
    // verbose than the file level.
    virtual std::optional<LogFormat> GetRequiredFormatForItem(const LogItem& item) const = 0;

    // Whether the file takes items of this level (any category).
    virtual bool TakesLevel(LogLevel level) const = 0;

    // Takes one line, already in the file's layout, for the file of the
    // line's (local) date. Lines may be held back and written together; all
    // are written by the next Close. A line the file cannot take is lost
    // whole: the file always ends with its last whole line.
    virtual void AddLogItem(const std::string& line, const std::tm& lineTime) = 0;

    // The lines taken and lost since the last call (counted as they are
    // written, so after Close every line handed over is counted).
    virtual FileLineCounts TakeLineCounts() = 0;

    // The quoted path of the file and the system's text of the last failed
    // write or open; empty before any.
    virtual std::string GetWriteFailure() const = 0;

    // The texts of the Warnings the file logger has to give since the last
    // call (a log file name taken by something that is not a regular file,
    // passed over), each once; the manager gives them outside the file.
    virtual std::vector<std::string> TakeNotices() = 0;

    // Writes what is held back, closes the current file and, at most once an hour, removes the files of
    // the oldest dates beyond the number of days to keep.
    virtual void Close() = 0;

    // Called once the logging has stopped, after its last Close: lets go of
    // what the file logger keeps of its folder between lines (its watch),
    // so nothing of it outlives the library's shutdown, until the next
    // Initialize. Lines taken meanwhile are still written, the folder kept
    // within its bound by listing it.
    virtual void LetGoOfFolder() = 0;
};

}  // namespace Corvelin::MotionControl::Logging
