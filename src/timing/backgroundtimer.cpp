#include "timing/backgroundtimer.h"

#include <mutex>
#include <utility>

#include "threading/callbackdelivery.h"
#include "threading/deferredcallbacks.h"
#include "timing/polledtimer.h"

namespace Corvelin::MotionControl::Timing {

// Shared between the timer and its thread, so that a thread left running
// after the timer is gone (Stop from inside the callback) still finds it.
struct BackgroundTimer::SharedState {
    // Held across each callback: keeps callbacks of an old and a new run
    // apart and lets Stop wait for a running one. Recursive, so that Stop
    // called from inside the callback passes straight through.
    std::recursive_mutex callbackMutex;
    // Runs the application callbacks the ticks raise (a sent poll's, a
    // silence's notification) on a thread of its own, as a stream's run:
    // one that waits holds up neither the ticks nor the reply a tick waits
    // for. Stopped with the last of the timer and its thread.
    Threading::CallbackDelivery callbacks;
};

BackgroundTimer::BackgroundTimer(std::chrono::milliseconds interval, IBackgroundTimerElapsedCallback* callback,
                                 std::shared_ptr<Logging::IAddTextToLog> logger, const char* kind)
    : logger_(std::move(logger)),
      interval_(interval),
      callback_(callback),
      kind_(kind),
      state_(std::make_shared<SharedState>()) {}

BackgroundTimer::~BackgroundTimer() { Stop(); }

bool BackgroundTimer::Start() {
    worker_.Initialize(logger_, kind_);
    state_->callbacks.Initialize(logger_);
    // The body touches only what it captures: the shared state, the interval
    // and the callback pointer, which it uses only while Stop cannot have
    // returned (under the callback mutex, after testing the cancel flag).
    return worker_.Start([state = state_, interval = interval_, callback = callback_](Threading::WorkerContext& context) {
        const Threading::CallbackDelivery::Mark handOver(state->callbacks);
        context.NotifyWorkerEntered();
        PolledTimer timer(interval, true);
        while (!context.WaitUntil(timer.GetDeadline())) {
            {
                // Application callbacks the tick raises (the sent poll, say)
                // are handed over once the callback lock is let go.
                const Threading::DeferredCallbacks::Scope callbacksAfterTheTick;
                std::lock_guard lock(state->callbackMutex);
                if (context.IsCancelRequested()) {
                    break;
                }
                if (callback != nullptr) {
                    try {
                        callback->BackgroundTimerElapsedCallback();
                    } catch (...) {
                        // One failing callback must not end the timer (a
                        // thread entry point: see core/resultcode.h).
                    }
                }
            }
            timer.Start();
        }
        context.NotifyWorkerExited();
    });
}

void BackgroundTimer::Stop() {
    worker_.Shutdown();
    // Shutdown gives up on a callback after its stop limit; wait for it all
    // the same, since the owner may free the callback once Stop returns.
    std::lock_guard lock(state_->callbackMutex);
}

bool BackgroundTimer::IsStarted() const { return worker_.IsStarted(); }

std::chrono::milliseconds BackgroundTimer::GetInterval() const { return interval_; }

}  // namespace Corvelin::MotionControl::Timing
