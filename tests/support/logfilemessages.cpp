/*
 * Reads log files back from a folder so that tests can compare their records, sizes and raw text.
 * LogFileRecords does the JSON parsing and LogFileMessages keeps only its messages, while
 * LogFilesText and ConcatenatedJsonRecords work on the text itself, without parsing. Where file
 * order matters, paths go through a std::set, since a directory listing comes in no particular
 * order.
 */
#include "support/logfilemessages.h"

#include <ctime>
#include <exception>
#include <fstream>
#include <istream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logging/filelogger.h"

namespace Corvelin::MotionControl::Testing {

std::uint64_t LostLineCount(const std::string& message) {
    static const std::string head = "Unable to write ";
    // rfind from position 0 matches only at the start of the message. stoull stops at the first
    // character that is no digit, so "Unable to write 12 log lines" gives 12; it throws when no
    // number follows the head.
    return message.rfind(head, 0) == 0 ? std::stoull(message.substr(head.size())) : 0;
}

std::uint64_t OwnLogFileBytes(const std::filesystem::path& folder) {
    std::uint64_t bytes = 0;
    std::error_code error;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code sizeError;
        const auto size = entry.file_size(sizeError);
        if (!sizeError && Logging::FileLogger::IsOwnLogFileName(entry.path().filename().string())) {
            bytes += size;
        }
    }
    return bytes;
}

std::vector<LogFileRecord> LogFileRecords(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<LogFileRecord> records;
    if (!fs::exists(folder)) {
        return records;
    }
    const std::set<fs::path> files{fs::directory_iterator(folder), fs::directory_iterator()};
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        // Skipping white space first lets a file that ends in a newline end cleanly, not as a
        // failed parse.
        while ((in >> std::ws) && in.peek() != std::char_traits<char>::eof()) {
            nlohmann::ordered_json record;
            try {
                in >> record;
                // A missing timestamp becomes an empty string, but a missing message throws and so
                // lands in the handler below like broken JSON.
                records.push_back({record.value("timestamp", std::string()), record.at("message").get<std::string>()});
            } catch (const std::exception& error) {
                records.push_back({"", std::string("<unparseable: ") + error.what() + ">"});
                // After a failed parse the stream's position marks no record start, so the rest of
                // this file is given up; the next file is still read.
                break;
            }
        }
    }
    return records;
}

std::vector<std::string> LogFileMessages(const std::filesystem::path& folder) {
    std::vector<std::string> messages;
    for (LogFileRecord& record : LogFileRecords(folder)) {
        messages.push_back(std::move(record.message));
    }
    return messages;
}

std::string LogFilesText(const std::filesystem::path& folder, const std::string& extension) {
    std::set<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == extension) {
            files.insert(entry.path());
        }
    }
    std::string text;
    for (const auto& file : files) {
        std::ifstream stream(file, std::ios::binary);
        text.append(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }
    return text;
}

std::vector<std::string> ConcatenatedJsonRecords(const std::string& text) {
    std::vector<std::string> records;
    std::string record;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        record += line + "\n";
        // Only an unindented brace matches, so the indented closing brace of a nested object does
        // not end the record.
        if (line == "}") {
            records.push_back(std::move(record));
            // A moved-from string has no specified content, so it is emptied before the next
            // record is gathered.
            record.clear();
        }
    }
    EXPECT_EQ(record, "") << "the text ends inside a record";
    return records;
}

std::string TodaysLogFileDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Ten characters, as in "2026-12-16", and the terminating null.
    char text[11] = {};
    std::strftime(text, sizeof text, "%F", &local);
    return text;
}

}  // namespace Corvelin::MotionControl::Testing
