#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <stop_token>
#include <thread>

#include "threading/iiscancelrequested.h"
#include "threading/ithreadlog.h"
#include "threading/iworkernotifications.h"
#include "threading/workercontext.h"

namespace Corvelin::MotionControl::Threading {

// One operating-system thread with a start/stop handshake. The body reports
// that it has entered and that it has exited; the owner asks it to stop
// through a cancel flag. Start waits at most StartLimit for the body to enter
// and Shutdown at most StopLimit for it to leave; both wait on a condition the
// body signals, so they return as soon as the body has reported.
//
// A thread the system begins late (a loaded machine) keeps its start: past
// StartLimit, Start says so in a Warning and returns true, and the body
// runs once the thread begins, unless a stop comes first; the body then
// never runs, however late the thread begins, and the stop does not wait
// for it. A thread the system refuses is asked for again until StartLimit.
// So what depends on a worker is not left undone for good by one late or
// refused thread, and never runs twice. Such trouble is the system's, met
// by many workers at once: each of its lines (a refusal's Warning, a late
// start's, the Error of a thread never made), naming the worker's kind, is
// told the first time, then at most once every LineSpacing for that kind,
// however many workers of the kind meet it.
//
// A body that has exited is joined. A body that overruns the stop limit is
// left to end with its cancel flag set, its thread joined later (see
// HandedOffWork); it keeps its own WorkerContext alive, so a body written
// against the WorkerContext overload, holding whatever else it touches by
// shared_ptr, never reaches freed memory. The void* overload cannot promise
// that: its argument (and the WorkerThread it calls back into) must outlive
// the body, which only holds for bodies that honour the cancel flag within
// the stop limit. A thread stopped before it began is joined later in the
// same way.
//
// Start and Shutdown belong to the owner and are not to be called
// concurrently with each other; the queries may be called from any thread.
// Shutdown called from the body's own thread only requests the cancel, so a
// body (or a callback running on it) may stop its own worker. Nor does
// Shutdown wait for a body whose thread is waiting, directly or through a
// ring of such waits on other threads, for the stopping thread (a callback
// on the body's thread closing the device of a callback that is stopping
// this worker; see CallbackCalls). Such a body returns once its wait ends;
// its thread is joined by a later Shutdown of any worker once it has, or by
// HandedOffWork::WaitUntilEnded.
class WorkerThread : public IIsCancelRequested, public IWorkerNotifications {
public:
    using Body = std::function<void(WorkerContext&)>;

    static constexpr std::chrono::milliseconds StartLimit{2000};
    static constexpr std::chrono::milliseconds StopLimit{2000};
    // The least time between two of the same spaced start line.
    static constexpr std::chrono::seconds LineSpacing{60};

    WorkerThread() = default;
    // Calls Shutdown.
    ~WorkerThread() override;

    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Logger for the start and stop messages; without one they are dropped.
    // `kind` (null or empty for none; copied) names what the worker is for
    // in its lines ("... (stream reader)") and keys their spacing.
    void Initialize(std::shared_ptr<IThreadLog> logger, const char* kind = nullptr);

    // Runs body(context) on a new thread and waits until the body calls
    // context.NotifyWorkerEntered(), or StartLimit has passed: the body then
    // runs once its thread begins (true, with a spaced Warning). A thread
    // the system refuses is asked for again, with a spaced Warning, until
    // StartLimit. False, with an Error line (spaced), when no thread could
    // be made by then or the body returned without entering; false with a
    // Warning when a thread is already held; false without a line for an
    // empty body, or at once when a stop made meanwhile (RequestStop,
    // Shutdown on another thread) ended the run. Clears the cancel flag and
    // the handshake flags. Logs on the calling thread, under whatever locks
    // it holds: a caller that holds one its logger may take logs later (see
    // CallbackDelivery).
    bool Start(Body body);

    // As above for a body that reaches its owner through argument and reports
    // through this object's NotifyWorkerEntered/IsCancelRequested/WaitFor/
    // NotifyWorkerExited. Those calls, made on the body's thread, always
    // address the body's own run, even after the worker has been restarted.
    bool Start(void (*function)(void*), void* argument);

    // After a Start that returned with its thread not yet begun: waits up
    // to `limit` for the body to enter, for an owner whose next step needs
    // the body running (an open's first request needs its reader). True
    // once it has, or when a stop ended the run meanwhile (its stopper
    // deals with the rest); false, with the Error of a thread never made
    // (spaced, and counted by UnmadeSince), when it has not by `limit`: the
    // owner then shuts the worker down. Not on the body's own thread.
    bool AwaitBegun(std::chrono::milliseconds limit);

    // Requests the cancel, waits up to StopLimit for a body that has begun
    // to return, then joins it (or leaves it to HandedOffWork, logging the
    // overrun). Returns at once when not started (a Start still asking for
    // its thread on another thread then returns false), at once for a thread not
    // yet begun, and at once, without the body having returned, on the
    // body's own thread or in a ring (see above). The cancel flag stays set
    // until the next Start.
    void Shutdown();

    // For tests: `delay` (null for none) runs on the thread of every body
    // started from now on before anything else, with the run's context, as
    // if the system began the thread that late. Any thread.
    using BodyStartDelay = void (*)(WorkerContext& context);
    static void SetBodyStartDelay(BodyStartDelay delay);
    // For tests: every spaced line is told afresh the next time. Any thread.
    static void ResetLineSpacing();

    // The kind ("worker" for none) of the last worker whose start got no
    // thread by its limit, if that was at or after `since`: what a call that
    // failed meanwhile may have failed for. Any thread; never blocks long.
    static std::optional<std::string> UnmadeSince(std::chrono::steady_clock::time_point since);

    // Requests the cancel of the current run without waiting for it (a stop
    // made on a thread the body may be waiting for); Shutdown still joins
    // it. Nothing when not started.
    void RequestStop();

    // True from a successful Start until Shutdown.
    bool IsStarted() const;

    bool IsCancelRequested() const override;
    bool IsWorkerEntered() const;
    bool IsWorkerExited() const;
    // Entered and not exited.
    bool IsWorkerRunning() const;
    // True on the thread that runs this worker's body (any run of it),
    // while the body runs: lets the owner tell its own worker's thread,
    // which never waits for itself, from the others.
    bool IsBodyThread() const noexcept;

    void NotifyWorkerEntered() override;
    void NotifyWorkerExited() override;

    // The cancellation of the body running on the calling thread: it stops
    // when that body's worker is shut down. On a thread that runs no worker
    // body, a token that never stops. Lets a long wait deep inside a body's
    // call (a command waiting for a reply during a status poll) end as soon
    // as its owner stops the worker, without every layer in between passing
    // a token along. Inside an application callback (ApplicationCallback)
    // too a token that never stops: the callback's own calls wait as on any
    // thread, whichever worker runs it and whatever stops that worker.
    static std::stop_token CurrentThreadStopToken();

    // Cancellable sleep for bodies of the void* overload: returns early, with
    // true, when a cancel is requested; see WorkerContext::WaitFor.
    bool WaitFor(std::chrono::milliseconds timeout) const;

private:
    // Between two requests for a thread the system refused.
    static constexpr std::chrono::milliseconds CreationRetryPause{100};

    enum class SpacedLine { Refused, Unmade, Late };

    static void Run(const WorkerThread* owner, std::shared_ptr<WorkerContext> context, Body body);
    // Whether `line` is told now (see LineSpacing); if so, it counts as told.
    static bool Told(SpacedLine line, const std::string& kind);
    // Records a start that got no thread (see UnmadeSince).
    void NoteUnmade() const;
    // Logs `text`, followed by the kind, if `line` of this kind is told now.
    void TellSpaced(SpacedLine line, const std::shared_ptr<IThreadLog>& logger, const std::string& text) const;

    // The steps of Start: a fresh context as the current run (null, with
    // its line, when a thread is held or there is no memory); its thread,
    // asked for again while refused (false when never made, or stopped
    // meanwhile); the wait for the body to enter, past which a late thread
    // keeps its run.
    std::shared_ptr<WorkerContext> NewRun(const std::shared_ptr<IThreadLog>& logger);
    bool MakeThread(const std::shared_ptr<WorkerContext>& context, Body body,
                    std::chrono::steady_clock::time_point deadline, const std::shared_ptr<IThreadLog>& logger);
    bool AwaitEntry(const std::shared_ptr<WorkerContext>& context, std::chrono::steady_clock::time_point deadline,
                    const std::shared_ptr<IThreadLog>& logger);

    // The context the calling thread should address: the body's own when
    // called on this worker's body thread, else the latest run's (may be null
    // before the first Start).
    std::shared_ptr<WorkerContext> CurrentContext() const;
    std::shared_ptr<IThreadLog> Logger() const;

    mutable std::mutex mutex_;
    std::shared_ptr<IThreadLog> logger_;
    std::string kind_;
    std::shared_ptr<WorkerContext> context_;
    std::thread thread_;
};

}  // namespace Corvelin::MotionControl::Threading
