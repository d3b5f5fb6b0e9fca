#pragma once

#include <chrono>
#include <memory>

#include "logging/iaddtexttolog.h"
#include "threading/workerthread.h"
#include "timing/ibackgroundtimerelapsedcallback.h"

namespace Corvelin::MotionControl::Timing {

// Calls an owner's callback at a fixed interval on a thread of its own
// (receive watchdogs, automatic status polling, simulation engines). The
// application callbacks a tick raises run on another thread of the timer's
// own (Threading::CallbackDelivery), never on the ticking one.
//
// The first callback comes one interval after Start, never at once; each
// following interval is counted from the moment the previous callback
// returned, so lateness accumulates and is never made up. Callbacks run one
// at a time and never overlap, not even across a Stop and a new Start. The
// thread sleeps on a condition, so Stop wakes it at once.
//
// Once Stop returns no callback is running and none will be made, except
// when Stop is called from inside the callback itself: then it only asks the
// timer to end, and returns at once. Stop waits for a running callback; one
// that passes the worker's 2000 ms stop limit is logged and still waited for,
// because the owner may free the callback object as soon as Stop returns. So
// never call Stop while holding a lock the callback takes.
class BackgroundTimer {
public:
    // callback may be null (the timer then runs without calls); it is not
    // owned and must outlive every Stop. `kind` (a string that lives as
    // long as the program) names the timer in its thread's lines. Does not
    // start.
    BackgroundTimer(std::chrono::milliseconds interval, IBackgroundTimerElapsedCallback* callback,
                    std::shared_ptr<Logging::IAddTextToLog> logger, const char* kind = "timer");
    // Calls Stop.
    virtual ~BackgroundTimer();

    BackgroundTimer(const BackgroundTimer&) = delete;
    BackgroundTimer& operator=(const BackgroundTimer&) = delete;

    // Starts the timer thread; true once it runs. False, with the worker
    // thread's log line, when it is already running or cannot be started.
    bool Start();

    void Stop();

    bool IsStarted() const;
    std::chrono::milliseconds GetInterval() const;

private:
    struct SharedState;

    std::shared_ptr<Logging::IAddTextToLog> logger_;
    std::chrono::milliseconds interval_;
    IBackgroundTimerElapsedCallback* callback_;
    const char* kind_;
    // Outlives this object while a detached timer thread still uses it.
    std::shared_ptr<SharedState> state_;
    Threading::WorkerThread worker_;
};

}  // namespace Corvelin::MotionControl::Timing
