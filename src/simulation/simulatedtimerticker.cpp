#include "simulation/simulatedtimerticker.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>

#include "threading/deferredcallbacks.h"

namespace Corvelin::MotionControl::Simulation {

// Shared with the thread, so that a thread left behind after a stop-limit
// overrun still finds it; the target is used only under tickMutex after the
// cancel flag was tested, which the destructor's wait makes safe.
struct SimulatedTimerTicker::SharedState {
    std::mutex mutex;
    std::condition_variable_any woken;
    // Counts Wakes, so that a Wake during a tick that reports no more work is
    // not lost.
    std::uint64_t wakes = 0;
    bool awake = false;
    std::mutex tickMutex;
};

SimulatedTimerTicker::SimulatedTimerTicker(std::chrono::milliseconds period, ISimulatedTickTarget& target)
    : state_(std::make_shared<SharedState>()) {
    const bool started = worker_.Start([state = state_, period, target = &target](Threading::WorkerContext& context) {
        context.NotifyWorkerEntered();
        const std::stop_token stop = context.GetStopToken();
        while (true) {
            {
                std::unique_lock lock(state->mutex);
                if (!state->woken.wait(lock, stop, [&] { return state->awake; })) {
                    break;
                }
            }
            if (context.WaitFor(period)) {
                break;
            }
            // Wakes up to here are served by this tick.
            std::uint64_t wakes = 0;
            {
                std::lock_guard lock(state->mutex);
                wakes = state->wakes;
            }
            bool more = false;
            {
                // The replies a tick sends raise application callbacks; they
                // run once the tick has let go of the simulation's locks.
                const Threading::DeferredCallbacks::Scope callbacksAfterLocks;
                std::lock_guard tick(state->tickMutex);
                if (context.IsCancelRequested()) {
                    break;
                }
                try {
                    more = target->Tick();
                } catch (...) {
                    // A thread entry point (see core/resultcode.h): a failing
                    // tick ends this burst of ticks, not the ticker.
                }
            }
            std::lock_guard lock(state->mutex);
            if (!more && state->wakes == wakes) {
                state->awake = false;
            }
        }
        context.NotifyWorkerExited();
    });
    if (!started) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "simulated ticker thread");
    }
}

SimulatedTimerTicker::~SimulatedTimerTicker() {
    worker_.Shutdown();
    std::lock_guard tick(state_->tickMutex);
}

void SimulatedTimerTicker::Wake() {
    {
        std::lock_guard lock(state_->mutex);
        ++state_->wakes;
        state_->awake = true;
    }
    state_->woken.notify_all();
}

}  // namespace Corvelin::MotionControl::Simulation
