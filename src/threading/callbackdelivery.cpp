#include "threading/callbackdelivery.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "threading/deferredcallbacks.h"

namespace Corvelin::MotionControl::Threading {

namespace {

// The one mark of a thread that hands its callbacks over (see Mark).
thread_local CallbackDelivery* markedDelivery = nullptr;
// On a delivery's thread, that delivery's state; else null.
thread_local const void* deliveringFor = nullptr;
// Its address names a thread that is neither.
thread_local const char thisThread = 0;
// See MostHeld: the states alive, and the most any state has held that
// has gone since the last reset.
struct MostHeldStates {
    std::mutex mutex;
    std::set<void*> alive;
    std::size_t mostOfGone = 0;
};
MostHeldStates& HeldStates() {
    // Never destroyed: deliveries may outlive static destruction.
    static MostHeldStates* const states = new MostHeldStates;
    return *states;
}

// A line of the worker's start, held until the start lock is let go.
struct StartLine {
    bool warning;
    std::string text;
};
// While this thread starts a delivery's worker, the lines the start logs.
thread_local std::vector<StartLine>* startLines = nullptr;

// The worker's logger: on the thread starting it, under the start lock, the
// lines are held, and EnsureStarted logs them once it has let go. A line's
// callbacks go to the delivery the thread is marked with, maybe this very
// one, whose start then takes the lock again: logged under it, a refused
// thread's Warning would wait for ever for its own thread.
class WorkerLog : public IThreadLog {
public:
    explicit WorkerLog(std::shared_ptr<IThreadLog> logger) : logger_(std::move(logger)) {}

    void LogThreadWarning(const std::string& text) override { Log(true, text); }
    void LogThreadError(const std::string& text) override { Log(false, text); }

private:
    void Log(bool warning, const std::string& text) {
        if (startLines != nullptr) {
            try {
                startLines->push_back({warning, text});
            } catch (...) {
                // No room to hold it: lost rather than logged under the lock.
            }
            return;
        }
        if (warning) {
            logger_->LogThreadWarning(text);
        } else {
            logger_->LogThreadError(text);
        }
    }

    const std::shared_ptr<IThreadLog> logger_;
};

}  // namespace

using DeliveryClock = std::chrono::steady_clock;

// Shared with the thread, which may outlive the delivery (stopped on its
// own thread, or after a stop-limit overrun).
struct CallbackDelivery::State {
    explicit State(HoldOwner makeHold) : holdOwner(std::move(makeHold)) {
        MostHeldStates& states = HeldStates();
        std::lock_guard lock(states.mutex);
        states.alive.insert(this);
    }
    ~State() {
        MostHeldStates& states = HeldStates();
        std::lock_guard lock(states.mutex);
        states.alive.erase(this);
        states.mostOfGone = std::max(states.mostOfGone, mostHeld.load(std::memory_order_relaxed));
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    const HoldOwner holdOwner;
    // Set before the first hand-over.
    std::shared_ptr<IThreadLog> logger;
    std::mutex mutex;
    // Calls arrived while the thread waited, or the delivery stops.
    std::condition_variable arrived;
    Calls pending;
    // The thread waits on `arrived`: the next hand-over wakes it. A thread
    // running calls takes what came meanwhile without being woken.
    bool waiting = false;
    bool stopping = false;
    // What the calls waiting or running hold (counted as in Hand); the
    // thread lets go of each call's share as it returns, without the lock.
    std::atomic<std::size_t> heldBytes{0};
    // The most heldBytes has been after a hand-over: raised under the lock,
    // read by MostHeld.
    std::atomic<std::size_t> mostHeld{0};
    // Calls left out and not told yet, and when the last Warning was told.
    std::size_t untold = 0;
    std::optional<DeliveryClock::time_point> toldAt;
    // The owner's hold while calls wait or run.
    std::shared_ptr<void> ownerHold;
    // What the thread does while no call waits (see SetIdleWork), and
    // whether it is inside a call of it, without the lock.
    IDeliveryIdleWork* idleWork = nullptr;
    bool inIdleWork = false;
    std::condition_variable idleWorkLeft;

    // Under the lock: what a hand-over that left calls out tells now, none
    // while the last Warning is too recent.
    std::size_t TakeTellable(DeliveryClock::time_point now) {
        if (untold == 0 || (toldAt && now - *toldAt < WarningSpacing)) {
            return 0;
        }
        toldAt = now;
        return std::exchange(untold, 0);
    }
};

CallbackDelivery::CallbackDelivery(HoldOwner holdOwner) : state_(std::make_shared<State>(std::move(holdOwner))) {}

CallbackDelivery::~CallbackDelivery() { Stop(); }

void CallbackDelivery::Initialize(std::shared_ptr<IThreadLog> logger) {
    {
        std::lock_guard lock(state_->mutex);
        state_->logger = logger;
    }
    std::shared_ptr<IThreadLog> workerLog;
    if (logger) {
        try {
            workerLog = std::make_shared<WorkerLog>(std::move(logger));
        } catch (const std::bad_alloc&) {
            // The worker's start and stop go unlogged.
        }
    }
    worker_.Initialize(std::move(workerLog), "callback delivery");
}

bool CallbackDelivery::Hand(Calls& calls) {
    if (calls.empty()) {
        return true;
    }
    if (!EnsureStarted()) {
        return false;
    }
    State& state = *state_;
    std::size_t tell = 0;
    bool wake = false;
    // Let go of once the lock is: what a call holds may be its registry's
    // last share.
    Calls leftOutCalls;
    {
        std::lock_guard lock(state.mutex);
        if (state.stopping) {
            return false;
        }
        // The thread only ever lowers the count meanwhile.
        const std::size_t before = state.heldBytes.load(std::memory_order_relaxed);
        std::size_t leftOut = 0;
        const std::size_t pendingBefore = state.pending.Bytes();
        try {
            if (before + calls.Bytes() <= MaxHeldBytes) {
                calls.MoveAllTo(state.pending);
            }
            while (!calls.empty()) {
                const std::size_t bytes = calls.FrontBytes();
                if (calls.FrontMayBeLeftOut() &&
                    before + (state.pending.Bytes() - pendingBefore) + bytes > MaxHeldBytes) {
                    leftOut += calls.FrontCalls();
                    calls.MoveFrontTo(leftOutCalls);
                    continue;
                }
                calls.MoveFrontTo(state.pending);
            }
        } catch (const std::bad_alloc&) {
            // No room to take the rest: it stays the caller's.
        }
        const std::size_t added = state.pending.Bytes() - pendingBefore;
        const std::size_t held = state.heldBytes.fetch_add(added, std::memory_order_relaxed) + added;
        if (held > state.mostHeld.load(std::memory_order_relaxed)) {
            state.mostHeld.store(held, std::memory_order_relaxed);
        }
        if (added != 0) {
            if (!state.ownerHold && state.holdOwner) {
                state.ownerHold = state.holdOwner();
            }
            wake = std::exchange(state.waiting, false);
            // The thread doing its idle work hands to itself: it sees the
            // calls when the work returns.
            if (state.inIdleWork && state.idleWork != nullptr && deliveringFor != &state) {
                state.idleWork->Wake();
            }
        }
        if (leftOut != 0) {
            state.untold += leftOut;
            tell = state.TakeTellable(DeliveryClock::now());
        }
    }
    if (wake) {
        state.arrived.notify_one();
    }
    Tell(state, tell);
    return calls.empty();
}

void CallbackDelivery::SetIdleWork(IDeliveryIdleWork* work) {
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    IDeliveryIdleWork* const previous = std::exchange(state.idleWork, work);
    if (work != nullptr || previous == nullptr || deliveringFor == &state) {
        return;
    }
    if (state.inIdleWork) {
        previous->Wake();
    }
    state.idleWorkLeft.wait(lock, [&state] { return !state.inIdleWork; });
}

void CallbackDelivery::Stop() {
    {
        std::lock_guard lock(startMutex_);
        stopped_ = true;
    }
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        if (state_->inIdleWork && state_->idleWork != nullptr) {
            state_->idleWork->Wake();
        }
    }
    state_->arrived.notify_all();
    worker_.Shutdown();
}

bool CallbackDelivery::EnsureStarted() {
    std::vector<StartLine> lines;
    bool started = false;
    {
        std::lock_guard lock(startMutex_);
        if (stopped_) {
            return false;
        }
        if (worker_.IsStarted()) {
            return true;
        }
        startLines = &lines;
        started = worker_.Start([state = state_](WorkerContext& context) { Deliver(state, context); });
        startLines = nullptr;
    }
    // Let go of the lock first (see WorkerLog).
    if (const auto& logger = state_->logger) {
        for (const StartLine& line : lines) {
            if (line.warning) {
                logger->LogThreadWarning(line.text);
            } else {
                logger->LogThreadError(line.text);
            }
        }
    }
    return started;
}

void CallbackDelivery::Tell(const State& state, std::size_t leftOut) {
    if (leftOut == 0 || !state.logger) {
        return;
    }
    state.logger->LogThreadWarning("Callbacks fell behind: " + std::to_string(leftOut) +
                                   (leftOut == 1 ? " callback was" : " callbacks were") +
                                   " left out, those waiting before them holding more than " +
                                   std::to_string(MaxHeldBytes / (1024 * 1024)) + " MiB");
}

void CallbackDelivery::Deliver(const std::shared_ptr<State>& state, WorkerContext& context) {
    deliveringFor = state.get();
    context.NotifyWorkerEntered();
    std::unique_lock lock(state->mutex);
    // The idle work this thread took and has not let go of yet.
    IDeliveryIdleWork* heldWork = nullptr;
    // Calls `work` (a call of the idle work) without the lock, as inside it.
    const auto callIdleWork = [&state, &lock](auto&& work) {
        state->inIdleWork = true;
        lock.unlock();
        // Left also when the work throws (the thread's entry then ends it):
        // a SetIdleWork(nullptr) waiting for it returns.
        struct Left {
            ~Left() {
                lock.lock();
                state->inIdleWork = false;
                state->idleWorkLeft.notify_all();
            }
            const std::shared_ptr<State>& state;
            std::unique_lock<std::mutex>& lock;
        } const left{state, lock};
        work();
    };
    // Before calls run, or the thread ends: someone else reads meanwhile.
    const auto letGoOfWork = [&] {
        if (heldWork != nullptr && heldWork == state->idleWork) {
            callIdleWork([work = heldWork] { work->LetGo(); });
        }
        heldWork = nullptr;
    };
    for (;;) {
        if (state->pending.empty()) {
            if (state->ownerHold) {
                std::shared_ptr<void> hold = std::move(state->ownerHold);
                lock.unlock();
                // May destroy the owner (on a thread of its own, which stops
                // this one): nothing of it is touched after.
                hold.reset();
                lock.lock();
                continue;
            }
            if (state->stopping) {
                break;
            }
            // Caught up: what was left out meanwhile is told now.
            if (state->untold != 0) {
                state->toldAt = DeliveryClock::now();
                const std::size_t tell = std::exchange(state->untold, 0);
                lock.unlock();
                Tell(*state, tell);
                lock.lock();
                continue;
            }
            if (IDeliveryIdleWork* const work = state->idleWork; work != nullptr) {
                heldWork = work;
                callIdleWork([work] { work->WaitAndWork(); });
                continue;
            }
            state->waiting = true;
            state->arrived.wait(lock);
            state->waiting = false;
            continue;
        }
        letGoOfWork();
        // Everything waiting, in one go: what comes meanwhile is taken at
        // the end of this batch, without a wake-up.
        Calls batch = std::move(state->pending);
        lock.unlock();
        while (!batch.empty()) {
            const std::size_t bytes = batch.FrontBytes();
            // As the outermost scope of an application thread runs it: the
            // callbacks its own calls raise run at their end, nested at most
            // two deep. What waits runs even once the delivery stops: no
            // call is lost.
            DeferredCallbacks::RunFront(batch);
            state->heldBytes.fetch_sub(bytes, std::memory_order_relaxed);
        }
        lock.lock();
    }
    letGoOfWork();
    const std::size_t untold = std::exchange(state->untold, 0);
    lock.unlock();
    Tell(*state, untold);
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

std::size_t CallbackDelivery::MostHeld() noexcept {
    MostHeldStates& states = HeldStates();
    std::lock_guard lock(states.mutex);
    std::size_t most = states.mostOfGone;
    for (void* alive : states.alive) {
        most = std::max(most, static_cast<const State*>(alive)->mostHeld.load(std::memory_order_relaxed));
    }
    return most;
}

void CallbackDelivery::ResetMostHeld() noexcept {
    MostHeldStates& states = HeldStates();
    std::lock_guard lock(states.mutex);
    states.mostOfGone = 0;
    for (void* alive : states.alive) {
        // Only a figure for tests: a hand-over raising it meanwhile may win.
        static_cast<State*>(alive)->mostHeld.store(0, std::memory_order_relaxed);
    }
}

}  // namespace Corvelin::MotionControl::Threading
