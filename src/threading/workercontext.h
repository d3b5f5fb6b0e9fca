#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

#include "threading/iiscancelrequested.h"
#include "threading/iworkernotifications.h"

namespace Corvelin::MotionControl::Threading {

class WorkerThread;

// The state one run of a worker body shares with its owner: the cancel flag,
// the entered/exited handshake and a wait that a cancel request cuts short.
//
// A WorkerThread makes a fresh context for every Start and the running thread
// holds it by shared_ptr, so a body that outlives its WorkerThread (left to end
// after overrunning the stop limit) still finds its own context intact, with
// the cancel flag set. A body that keeps everything else it touches in state
// captured by shared_ptr can therefore never reach freed memory.
class WorkerContext final : public IIsCancelRequested, public IWorkerNotifications {
public:
    WorkerContext() = default;
    WorkerContext(const WorkerContext&) = delete;
    WorkerContext& operator=(const WorkerContext&) = delete;

    bool IsCancelRequested() const override;

    // The body calls these first and last. The thread also marks the body
    // exited when it returns, so a body that forgets never counts as running.
    void NotifyWorkerEntered() override;
    void NotifyWorkerExited() override;

    bool IsWorkerEntered() const;
    bool IsWorkerExited() const;
    bool IsWorkerRunning() const;

    // Sleeps for timeout, or until the deadline, but wakes at once when a
    // cancel is requested. Returns IsCancelRequested(): true means "stop now".
    bool WaitFor(std::chrono::milliseconds timeout) const;
    bool WaitUntil(std::chrono::steady_clock::time_point deadline) const;

    // Sets the cancel flag and wakes every waiter. Normally the owner's
    // Shutdown does this.
    void RequestCancel();

    // Stops when a cancel is requested, so that a wait outside this class
    // (a command waiting for its reply on the body's thread) can end at
    // once too.
    std::stop_token GetStopToken() const;

    // The body's function has returned (set by the thread, after the body):
    // joining its thread now waits only for the thread to leave.
    bool IsFinished() const;

private:
    friend class WorkerThread;

    // Owner side of the handshake. Whether the body has entered; the wait
    // also ends when the run has finished without entering or is cancelled.
    bool WaitForEntered(std::chrono::milliseconds limit) const;
    // The thread's claim on the run, taken before the body is called: false
    // once a cancel was requested, and a cancel requested after a claim finds
    // HasBegun true. So a stop either waits for a body that began or knows
    // the body never will, whenever the system begins the thread.
    bool TryBegin();
    bool HasBegun() const;
    bool WaitForFinished(std::chrono::milliseconds limit) const;
    void MarkFinished();
    // Stop limit passed: the body counts as stopped from now on.
    void MarkExitedByOwner();

    void SetFlag(std::atomic<bool>& flag);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::atomic<bool> cancelRequested_{false};
    std::atomic<bool> entered_{false};
    std::atomic<bool> exited_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> begun_{false};
    std::stop_source stopSource_;
};

}  // namespace Corvelin::MotionControl::Threading
