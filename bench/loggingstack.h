#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "filesystem/filesystemmanager.h"
#include "filesystem/outfilestream.h"
#include "logging/filelogger.h"
#include "logging/loggingmanager.h"
#include "settings/settingsmanager.h"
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
        char folder[] = "/tmp/zorv-bench-XXXXXX";
        if (::mkdtemp(folder) != nullptr) {
            home_ = folder;
            const char* previous = std::getenv("HOME");
            if (previous != nullptr) {
                previousHome_ = previous;
            }
            ::setenv("HOME", folder, 1);
        }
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
        if (!home_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(home_, ignored);
            if (previousHome_) {
                ::setenv("HOME", previousHome_->c_str(), 1);
            } else {
                ::unsetenv("HOME");
            }
        }
    }
    LoggingStack(const LoggingStack&) = delete;
    LoggingStack& operator=(const LoggingStack&) = delete;

    std::shared_ptr<Logging::IAddTextToLog> Logger() const { return manager_; }
    // Writes out what is queued and stops the worker, as the destructor
    // does first; for a run whose measure includes the writing.
    void Stop() { manager_->Stop(); }

private:
    std::string home_;
    std::optional<std::string> previousHome_;
    std::shared_ptr<Logging::LoggingManager> manager_;
};

}  // namespace ZorvBench
