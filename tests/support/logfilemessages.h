#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Corvelin::MotionControl::Testing {

// The message of every record of every log file in `folder` (files in name
// order), parsed one after the other as the concatenated JSON a reader sees;
// a record that does not parse ends the file's list with
// "<unparseable: ...>". None when the folder does not exist.
std::vector<std::string> LogFileMessages(const std::filesystem::path& folder);

// A record's timestamp text and message.
struct LogFileRecord {
    std::string timestamp;
    std::string message;
};

// The same records as LogFileMessages, each with its timestamp (empty for
// an unparseable record or one without).
std::vector<LogFileRecord> LogFileRecords(const std::filesystem::path& folder);

// The log files of `folder` whose names end in `extension` (".json",
// ".log"), read whole and joined in name order; empty when the folder does
// not exist.
std::string LogFilesText(const std::filesystem::path& folder, const std::string& extension);

// The records of a ConcatenatedJson text, split where the README says a
// record ends: after each line that is "}" alone. A text that ends inside a
// record fails an expectation; that part is not returned.
std::vector<std::string> ConcatenatedJsonRecords(const std::string& text);

// The bytes of the library's own log files in `folder`, as a listing shows
// them (a file gone while listed counts nothing); 0 when the folder does
// not exist.
std::uint64_t OwnLogFileBytes(const std::filesystem::path& folder);

// The count a report of lines the files lost begins with ("Unable to
// write 12 log lines to ..."), else 0.
std::uint64_t LostLineCount(const std::string& message);

// Today's date as the library names its day files ("2026-12-16"), in the
// process's local time (the tests run with TZ=UTC).
std::string TodaysLogFileDate();

}  // namespace Corvelin::MotionControl::Testing
