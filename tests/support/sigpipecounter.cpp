/*
 * Puts a counting handler in place of the process's SIGPIPE action for one object's lifetime, then
 * restores the earlier action; the count is a file-level atomic because a signal handler receives
 * no object.
 */
#include "support/sigpipecounter.h"

#include <atomic>

namespace Corvelin::MotionControl::Testing {

namespace {

std::atomic<int> sigpipeCount{0};

void CountSigpipe(int /*signal*/) { sigpipeCount.fetch_add(1); }

}  // namespace

SigpipeCounter::SigpipeCounter() {
    sigpipeCount = 0;
    struct sigaction action {};
    action.sa_handler = &CountSigpipe;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, &previous_);
}

SigpipeCounter::~SigpipeCounter() { sigaction(SIGPIPE, &previous_, nullptr); }

int SigpipeCounter::Count() const { return sigpipeCount.load(); }

}  // namespace Corvelin::MotionControl::Testing
