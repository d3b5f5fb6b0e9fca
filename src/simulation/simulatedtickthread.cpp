#include "simulation/simulatedtickthread.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "threading/callbackdelivery.h"
#include "threading/deferredcallbacks.h"

namespace Corvelin::MotionControl::Simulation {

using SimulatedTickClock = std::chrono::steady_clock;

struct SimulatedTickThread::Entry {
    explicit Entry(ISimulatedTickTarget& tickTarget) : target(tickTarget) {}

    ISimulatedTickTarget& target;
    // Under State::mutex: Wakes counted (a Wake during a tick that reports
    // no more work is not lost), whether ticks are wanted, and when the next
    // one is due.
    std::uint64_t wakes = 0;
    bool awake = false;
    SimulatedTickClock::time_point due{};
    // Held for each tick; Remove sets `removed` under it, so no tick starts
    // after Remove and a running one is waited for.
    std::mutex tickMutex;
    bool removed = false;
};

// Shared with the thread, so that a thread left behind after a stop-limit
// overrun still finds it.
struct SimulatedTickThread::State {
    explicit State(std::chrono::milliseconds tickPeriod) : period(tickPeriod) {}

    const std::chrono::milliseconds period;
    // Runs the application callbacks the ticks raise, in tick order: the
    // tick thread runs none.
    Threading::CallbackDelivery callbacks;
    std::mutex mutex;
    std::condition_variable_any changed;
    std::vector<std::shared_ptr<Entry>> entries;

    // The earliest due time of an awake entry; none when all sleep.
    std::optional<SimulatedTickClock::time_point> NextDue() const {
        std::optional<SimulatedTickClock::time_point> next;
        for (const auto& entry : entries) {
            if (entry->awake && (!next || entry->due < *next)) {
                next = entry->due;
            }
        }
        return next;
    }
};

namespace {

// Ticks one entry, outside the state's lock; false when the target reports
// no more work (or is gone, or failed).
bool SimulatedTickOnce(SimulatedTickThread::Entry& entry, ISimulatedTickTarget& target, bool& removed) {
    // The replies a tick sends raise application callbacks; they run once
    // the tick has let go of the simulation's locks.
    const Threading::DeferredCallbacks::Scope callbacksAfterLocks;
    std::lock_guard tick(entry.tickMutex);
    // Marked, so that nothing held back runs inside the tick: what it holds
    // may free a controller whose tickers wait for this lock.
    const Threading::DeferredCallbacks::HeldLock tickHeld;
    removed = entry.removed;
    if (removed) {
        return false;
    }
    try {
        return target.Tick();
    } catch (...) {
        // A thread entry point: a failing tick ends this burst of ticks for
        // its target, not the thread.
        return false;
    }
}

}  // namespace

SimulatedTickThread::SimulatedTickThread(std::chrono::milliseconds period,
                                         std::shared_ptr<Threading::IThreadLog> logger)
    : state_(std::make_shared<State>(period)) {
    worker_.Initialize(logger, "simulation");
    state_->callbacks.Initialize(std::move(logger));
}

SimulatedTickThread::~SimulatedTickThread() { worker_.Shutdown(); }

std::shared_ptr<SimulatedTickThread::Entry> SimulatedTickThread::Add(ISimulatedTickTarget& target) {
    auto entry = std::make_shared<Entry>(target);
    {
        std::lock_guard lock(state_->mutex);
        state_->entries.push_back(entry);
    }
    std::lock_guard starting(startMutex_);
    if (worker_.IsStarted()) {
        return entry;
    }
    const bool started = worker_.Start([state = state_](Threading::WorkerContext& context) {
        const Threading::CallbackDelivery::Mark handOver(state->callbacks);
        context.NotifyWorkerEntered();
        const std::stop_token stop = context.GetStopToken();
        std::unique_lock lock(state->mutex);
        while (!stop.stop_requested()) {
            const std::optional<SimulatedTickClock::time_point> next = state->NextDue();
            if (!next) {
                state->changed.wait(lock, stop, [&] { return state->NextDue().has_value(); });
                continue;
            }
            if (SimulatedTickClock::now() < *next) {
                state->changed.wait_until(lock, stop, *next, [&] { return state->NextDue() < next; });
                continue;
            }
            // The entry that is due first; it stays registered (shared) while
            // it is ticked without the lock.
            const auto due = std::find_if(state->entries.begin(), state->entries.end(),
                                          [&](const auto& candidate) { return candidate->awake && candidate->due == *next; });
            if (due == state->entries.end()) {
                continue;
            }
            const std::shared_ptr<Entry> ticked = *due;
            const std::uint64_t wakes = ticked->wakes;
            lock.unlock();
            bool removed = false;
            const bool more = SimulatedTickOnce(*ticked, ticked->target, removed);
            lock.lock();
            if (removed) {
                continue;
            }
            if (more || ticked->wakes != wakes) {
                ticked->due = SimulatedTickClock::now() + state->period;
            } else {
                ticked->awake = false;
            }
        }
        lock.unlock();
        context.NotifyWorkerExited();
    });
    if (!started) {
        Remove(entry);
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "simulated tick thread");
    }
    return entry;
}

void SimulatedTickThread::Wake(Entry& entry) {
    {
        std::lock_guard lock(state_->mutex);
        ++entry.wakes;
        if (entry.awake) {
            return;
        }
        entry.awake = true;
        entry.due = SimulatedTickClock::now() + state_->period;
    }
    state_->changed.notify_all();
}

void SimulatedTickThread::Remove(const std::shared_ptr<Entry>& entry) {
    if (!entry) {
        return;
    }
    {
        std::lock_guard lock(state_->mutex);
        std::erase(state_->entries, entry);
    }
    // Waits for a running tick of the entry and keeps any later one out.
    std::lock_guard tick(entry->tickMutex);
    entry->removed = true;
}

}  // namespace Corvelin::MotionControl::Simulation
