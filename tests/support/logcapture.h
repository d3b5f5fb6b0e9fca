#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "logging/iaddtexttolog.h"

namespace Corvelin::MotionControl::Testing {

// An IAddTextToLog that records every line, so tests can assert on the exact
// texts a component logs and wait for a line written by another thread.
class LogCapture : public Logging::IAddTextToLog {
public:
    struct Entry {
        Logging::LogLevel level;
        Logging::LogCategory category;
        std::string text;
    };

    ResultCode AddTextToLog(Logging::LogLevel level, Logging::LogCategory category,
                            const std::string& message) override;

    std::vector<Entry> Entries() const;
    std::vector<std::string> Texts() const;

    // Number of recorded lines equal to text.
    std::size_t Count(const std::string& text) const;
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    // Number of recorded lines containing fragment.
    std::size_t CountContaining(const std::string& fragment) const;

    // Waits until a line equal to text has been recorded `times` times.
    bool WaitFor(const std::string& text, std::chrono::milliseconds timeout, std::size_t times = 1) const;
    // Waits until a line containing fragment has been recorded.
    bool WaitForContaining(const std::string& fragment, std::chrono::milliseconds timeout) const;

    void Clear();

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Entry> entries_;
};

}  // namespace Corvelin::MotionControl::Testing
