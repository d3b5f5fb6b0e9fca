/*
 * Finds threads that began after a given moment by comparing two listings of the process's thread
 * ids. The constructor stores the first listing, and later calls take a fresh one and keep the ids
 * missing from before_.
 */
#include "support/threadcensus.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace Corvelin::MotionControl::Testing {

namespace {

std::set<pid_t> ThreadIds() {
    std::set<pid_t> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ids.insert(static_cast<pid_t>(std::stoi(entry.path().filename().string())));
    }
    return ids;
}

}  // namespace

ThreadCensus::ThreadCensus() {
    static std::once_flag sanitizerHelperStarted;
    // Has to come before the listing below, so that a helper thread started by this first creation
    // is already in before_.
    std::call_once(sanitizerHelperStarted, [] { std::thread([] {}).join(); });
    before_ = ThreadIds();
}

std::vector<pid_t> ThreadCensus::StartedThreads() const {
    std::vector<pid_t> started;
    for (const pid_t id : ThreadIds()) {
        if (before_.count(id) == 0) {
            started.push_back(id);
        }
    }
    return started;
}

bool ThreadCensus::WaitUntilStartedThreadsEnd(std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!StartedThreads().empty()) {
        // Tested only after a listing that still shows threads, so even a limit of zero gets one
        // full look.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace Corvelin::MotionControl::Testing
