#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "countingfilelogger.h"
#include "filesystem/filesystemmanager.h"
#include "filesystem/outfilestream.h"
#include "logging/filelogger.h"
#include "logging/loggingmanager.h"
#include "settings/settingsmanager.h"
#include "support/testenvironment.h"
#include "utilities/stringutilities.h"

namespace ZorvBench {

using namespace Corvelin::MotionControl;

// The library's logging stack as an application gets it by default: the
// settings' defaults, the console and a log file (in a temporary HOME, so
// nothing lands in the real one). The default file level takes every
// Communication line, so each framed packet is logged. settingsText changes
// the defaults. The lines the file has taken are counted, so that a run
// can wait for them.
class LoggingStack {
public:
    explicit LoggingStack(const std::string& settingsText) {
        auto settings = std::make_shared<Settings::SettingsManager>();
        settings->Initialize(settingsText);
        settings->Start();
        fileLogger_ = std::make_shared<CountingFileLogger>(std::make_shared<Logging::FileLogger>(
            std::make_shared<FileSystem::FileSystemManager>(settings), std::make_shared<File::OutFileStream>()));
        manager_ = std::make_shared<Logging::LoggingManager>(settings, fileLogger_,
                                                             std::make_shared<Utilities::StringUtilities>());
        manager_->Start();
    }
    ~LoggingStack() {
        // Writes out whatever the run queued before the folder goes.
        manager_->Stop();
        manager_.reset();
    }
    LoggingStack(const LoggingStack&) = delete;
    LoggingStack& operator=(const LoggingStack&) = delete;

    std::shared_ptr<Logging::IAddTextToLog> Logger() const { return manager_; }
    Logging::LoggingManager& Manager() const { return *manager_; }
    // The default log folder under the temporary HOME.
    std::filesystem::path LogFolder() const { return home_.Path() / "Corvelin" / "QV" / "Logs"; }
    // Writes out what is queued and stops the worker, as the destructor
    // does first; for a run whose measure includes the writing.
    void Stop() { manager_->Stop(); }

    // Waits (a minute at most) until the file has taken `lines` lines since
    // the start; whether it has. A run that logs LoggingManager::BacklogLines
    // lines and then waits wakes the worker with them and leaves none out.
    bool WaitForFileLines(std::uint64_t lines) { return fileLogger_->WaitForTaken(lines, std::chrono::minutes(1)); }

    // After Stop: the times `text` occurs in the log files, and the lines
    // their "fell behind" Warnings say were left out.
    std::uint64_t CountInFiles(const std::string& text) const {
        std::uint64_t found = 0;
        const std::string content = FilesText();
        for (std::size_t at = content.find(text); at != std::string::npos; at = content.find(text, at + 1)) {
            ++found;
        }
        return found;
    }
    std::uint64_t LeftOutLines() const {
        static const std::string report = "Log outputs fell behind: ";
        std::uint64_t leftOut = 0;
        const std::string content = FilesText();
        for (std::size_t at = content.find(report); at != std::string::npos; at = content.find(report, at + 1)) {
            leftOut += std::stoull(content.substr(at + report.size(), 20));
        }
        return leftOut;
    }

private:
    // Read a file at a time in one block: a run may leave tens of MiB.
    std::string FilesText() const {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(LogFolder())) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::size_t size = static_cast<std::size_t>(entry.file_size());
            const std::size_t at = text.size();
            text.resize(at + size);
            in.read(text.data() + at, static_cast<std::streamsize>(size));
            text.resize(at + static_cast<std::size_t>(in.gcount()));
        }
        return text;
    }

    // First, so it goes last.
    Testing::TemporaryHome home_;
    std::shared_ptr<CountingFileLogger> fileLogger_;
    std::shared_ptr<Logging::LoggingManager> manager_;
};

}  // namespace ZorvBench
