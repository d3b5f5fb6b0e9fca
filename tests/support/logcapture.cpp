/*
 * Keeps logged lines in one vector that a single mutex guards, for tests to read or wait on.
 * AddTextToLog appends and then signals; the two waits sleep on that signal and scan the whole
 * vector again on each wake-up. The readers return copies or counts, so a caller holds no
 * reference into the shared vector.
 */
#include "support/logcapture.h"

#include <algorithm>

namespace Corvelin::MotionControl::Testing {

ResultCode LogCapture::AddTextToLog(Logging::LogLevel level, Logging::LogCategory category,
                                    const std::string& message) {
    {
        std::lock_guard lock(mutex_);
        entries_.push_back({level, category, message});
    }
    // Signalled after the lock is released, so a woken waiter need not block on the mutex this
    // thread still holds.
    changed_.notify_all();
    return ResultCode::Success;
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    texts.reserve(entries_.size());
    for (const auto& entry : entries_) {
        texts.push_back(entry.text);
    }
    return texts;
}

std::size_t LogCapture::Count(const std::string& text) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text == text; }));
}

std::size_t LogCapture::CountContaining(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::WaitFor(const std::string& text, std::chrono::milliseconds timeout, std::size_t times) const {
    std::unique_lock lock(mutex_);
    // Lines recorded before the call count too, so a wait begun late still succeeds at once; false
    // means the timeout passed with fewer than `times` matches.
    return changed_.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                      [&](const Entry& e) { return e.text == text; })) >= times;
    });
}

bool LogCapture::WaitForContaining(const std::string& fragment, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.text.find(fragment) != std::string::npos; });
    });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    // Later counts and waits see only lines added after this.
    entries_.clear();
}

}  // namespace Corvelin::MotionControl::Testing
