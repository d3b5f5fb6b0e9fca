#pragma once

#include <filesystem>
#include <memory>
#include <string>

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
// the defaults.
class LoggingStack {
public:
    explicit LoggingStack(const std::string& settingsText) {
        auto settings = std::make_shared<Settings::SettingsManager>();
        settings->Initialize(settingsText);
        settings->Start();
        auto fileLogger = std::make_shared<Logging::FileLogger>(
            std::make_shared<FileSystem::FileSystemManager>(settings), std::make_shared<File::OutFileStream>());
        manager_ = std::make_shared<Logging::LoggingManager>(settings, fileLogger,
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

private:
    // First, so it goes last.
    Testing::TemporaryHome home_;
    std::shared_ptr<Logging::LoggingManager> manager_;
};

}  // namespace ZorvBench
