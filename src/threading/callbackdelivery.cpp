#include "threading/callbackdelivery.h"

#include <condition_variable>
#include <stop_token>
#include <utility>

#include "threading/deferredcallbacks.h"

namespace Corvelin::MotionControl::Threading {

namespace {

// The one mark of a thread that hands its callbacks over (see Mark).
thread_local CallbackDelivery* markedDelivery = nullptr;
// On a delivery's thread, that delivery's state; else null.
thread_local const void* deliveringFor = nullptr;
// Its address names a thread that is neither.
thread_local const char thisThread = 0;

}  // namespace

// Shared with the thread, which may outlive the delivery (stopped on its
// own thread, or after a stop-limit overrun).
struct CallbackDelivery::State {
    explicit State(HoldOwner makeHold) : holdOwner(std::move(makeHold)) {}

    const HoldOwner holdOwner;
    std::mutex mutex;
    // Calls arrived, or the delivery stops.
    std::condition_variable arrived;
    // A call was taken to run (room for one more), or the delivery stops.
    std::condition_variable_any room;
    Calls pending;
    bool stopping = false;
    // The owner's hold while calls wait or run.
    std::shared_ptr<void> ownerHold;
};

CallbackDelivery::CallbackDelivery(HoldOwner holdOwner) : state_(std::make_shared<State>(std::move(holdOwner))) {}

CallbackDelivery::~CallbackDelivery() { Stop(); }

void CallbackDelivery::Initialize(std::shared_ptr<IThreadLog> logger) { worker_.Initialize(std::move(logger)); }

bool CallbackDelivery::Hand(Calls& calls) {
    if (calls.empty()) {
        return true;
    }
    if (!EnsureStarted()) {
        return false;
    }
    // The handing worker's stop (its owner closing it) ends a wait for room.
    const std::stop_token stop = WorkerThread::CurrentThreadStopToken();
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    while (!calls.empty()) {
        if (state.stopping) {
            return false;
        }
        if (state.pending.size() >= MaxPending && !stop.stop_requested()) {
            state.room.wait(lock, stop, [&state] { return state.pending.size() < MaxPending || state.stopping; });
            continue;
        }
        if (!state.ownerHold && state.holdOwner) {
            state.ownerHold = state.holdOwner();
        }
        state.pending.splice(state.pending.end(), calls, calls.begin());
        // At once, not at the end: the thread must be running the calls
        // this one may wait for room behind.
        state.arrived.notify_one();
    }
    return true;
}

void CallbackDelivery::Stop() {
    {
        std::lock_guard lock(startMutex_);
        stopped_ = true;
    }
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->arrived.notify_all();
    state_->room.notify_all();
    worker_.Shutdown();
}

bool CallbackDelivery::IsDeliveryThread() const { return worker_.IsBodyThread(); }

bool CallbackDelivery::EnsureStarted() {
    std::lock_guard lock(startMutex_);
    if (stopped_) {
        return false;
    }
    if (worker_.IsStarted()) {
        return true;
    }
    return worker_.Start([state = state_](WorkerContext& context) { Deliver(state, context); });
}

void CallbackDelivery::Deliver(const std::shared_ptr<State>& state, WorkerContext& context) {
    deliveringFor = state.get();
    context.NotifyWorkerEntered();
    std::unique_lock lock(state->mutex);
    for (;;) {
        // What waits runs even once the delivery stops: no call is lost.
        state->arrived.wait(lock, [&state] { return !state->pending.empty() || state->stopping; });
        if (state->pending.empty()) {
            break;
        }
        Call call = std::move(state->pending.front());
        state->pending.pop_front();
        lock.unlock();
        state->room.notify_all();
        // As the outermost scope of an application thread runs it: the
        // callbacks its own calls raise run at their end, nested at most
        // two deep.
        DeferredCallbacks::Run(std::move(call));
        lock.lock();
        if (state->pending.empty() && state->ownerHold) {
            std::shared_ptr<void> hold = std::move(state->ownerHold);
            lock.unlock();
            // May destroy the owner (on a thread of its own, which stops
            // this one): nothing of it is touched after.
            hold.reset();
            lock.lock();
        }
    }
    lock.unlock();
    context.NotifyWorkerExited();
}

CallbackDelivery::Mark::Mark(CallbackDelivery& delivery) noexcept : previous_(markedDelivery) {
    markedDelivery = &delivery;
}

CallbackDelivery::Mark::~Mark() { markedDelivery = previous_; }

CallbackDelivery* CallbackDelivery::OfThisThread() noexcept { return markedDelivery; }

const void* CallbackDelivery::WhereCallbacksRun() noexcept {
    if (markedDelivery != nullptr) {
        return markedDelivery->state_.get();
    }
    return deliveringFor != nullptr ? deliveringFor : &thisThread;
}

}  // namespace Corvelin::MotionControl::Threading
