#pragma once

#include <sys/types.h>

#include <chrono>
#include <set>
#include <vector>

namespace Corvelin::MotionControl::Testing {

// The threads of this process at one moment, for a test that checks it left
// no thread of its own behind: compared by thread id, not by count, so a
// thread of an earlier test ending meanwhile changes nothing, and only a
// thread started after the census and still alive is the test's.
//
// A sanitizer's runtime may start a helper thread of its own at the process's
// first thread creation and keep it to the end; the first census of the
// process starts and joins one thread itself first, so that helper is never
// taken for the test's.
//
// Used from the test's thread. Reads /proc/self/task (Linux). Only
// WaitUntilStartedThreadsEnd blocks, up to its limit.
class ThreadCensus {
public:
    // Takes the census now.
    ThreadCensus();

    // The ids of the threads alive now that were not at the census.
    std::vector<pid_t> StartedThreads() const;
    // Waits, polling, until no thread started since the census is alive (a
    // thread just joined can stay listed a moment, and one the library lets
    // end on its own ends a moment after the call that let it go); false if
    // one still is after `limit`, which only a thread that never ends should
    // reach however busy the machine is.
    bool WaitUntilStartedThreadsEnd(std::chrono::milliseconds limit = std::chrono::minutes(2)) const;

private:
    std::set<pid_t> before_;
};

}  // namespace Corvelin::MotionControl::Testing
