#include "threading/workercontext.h"

#include <algorithm>

#include "threading/waitdeadline.h"

namespace Corvelin::MotionControl::Threading {

namespace {

// A negative timeout waits not at all.
std::chrono::steady_clock::time_point DeadlineAfter(std::chrono::milliseconds timeout) {
    return WaitDeadline::FromNow(std::max(timeout, std::chrono::milliseconds::zero()));
}

}  // namespace

bool WorkerContext::IsCancelRequested() const { return cancelRequested_.load(); }

void WorkerContext::NotifyWorkerEntered() { SetFlag(entered_); }

void WorkerContext::NotifyWorkerExited() { SetFlag(exited_); }

bool WorkerContext::IsWorkerEntered() const { return entered_.load(); }

bool WorkerContext::IsWorkerExited() const { return exited_.load(); }

bool WorkerContext::IsWorkerRunning() const { return entered_.load() && !exited_.load(); }

bool WorkerContext::WaitFor(std::chrono::milliseconds timeout) const { return WaitUntil(DeadlineAfter(timeout)); }

bool WorkerContext::WaitUntil(std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, [this] { return cancelRequested_.load(); });
    return cancelRequested_.load();
}

void WorkerContext::RequestCancel() {
    SetFlag(cancelRequested_);
    // Runs the registered stop callbacks on this thread, after the flag is
    // set, so a woken waiter finds the cancel.
    stopSource_.request_stop();
}

std::stop_token WorkerContext::GetStopToken() const { return stopSource_.get_token(); }

bool WorkerContext::WaitForEntered(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // A run that ends without entering (cancelled before its body began)
    // never will: no use waiting out the limit for it.
    changed_.wait_until(lock, DeadlineAfter(limit),
                        [this] { return entered_.load() || finished_.load() || cancelRequested_.load(); });
    return entered_.load();
}

bool WorkerContext::TryBegin() {
    std::lock_guard lock(mutex_);
    if (cancelRequested_.load()) {
        return false;
    }
    begun_.store(true);
    return true;
}

bool WorkerContext::HasBegun() const {
    std::lock_guard lock(mutex_);
    return begun_.load();
}

bool WorkerContext::WaitForFinished(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, DeadlineAfter(limit), [this] { return finished_.load(); });
}

bool WorkerContext::IsFinished() const { return finished_.load(); }

void WorkerContext::MarkFinished() {
    {
        std::lock_guard lock(mutex_);
        exited_.store(true);
        finished_.store(true);
    }
    changed_.notify_all();
}

void WorkerContext::MarkExitedByOwner() { SetFlag(exited_); }

// Flags change under the mutex so that a waiter between testing its
// predicate and blocking cannot miss the wake-up.
void WorkerContext::SetFlag(std::atomic<bool>& flag) {
    {
        std::lock_guard lock(mutex_);
        flag.store(true);
    }
    changed_.notify_all();
}

}  // namespace Corvelin::MotionControl::Threading
