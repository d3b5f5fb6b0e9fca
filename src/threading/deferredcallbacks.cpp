#include "threading/deferredcallbacks.h"

#include <list>
#include <new>
#include <utility>

namespace Corvelin::MotionControl::Threading {

namespace {

using Calls = std::list<std::function<void()>>;

// Trivially destructible on purpose: a thread's storage is torn down before
// the library's own statics when a process exits without shutting down, and
// the teardown may still open scopes. The queue exists only while a scope
// holds calls back, and is freed when the outermost scope has run them.
struct ThreadQueue {
    unsigned depth = 0;
    unsigned locks = 0;
    // Held-back calls running on this thread, one inside another's call.
    unsigned running = 0;
    Calls* calls = nullptr;
};

thread_local ThreadQueue queue;

// A callback's own call may still let the callbacks it raised go (a sent
// packet's, before its wait); a callback running that deep holds back what
// its calls raise until it has returned, so nesting never goes deeper.
constexpr unsigned MaxNesting = 2;

bool IsFull() noexcept { return queue.running >= MaxNesting; }

// Counts a held-back call as running for as long as it lives.
struct Running {
    Running() noexcept { ++queue.running; }
    ~Running() { --queue.running; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

// Runs the queue with no scope open, one call at a time, in order; a call
// that a call raised too deep waits in the queue until that call returns.
void RunQueue() {
    if (IsFull()) {
        return;
    }
    while (queue.depth == 0 && queue.calls != nullptr && !queue.calls->empty()) {
        std::function<void()> call = std::move(queue.calls->front());
        queue.calls->pop_front();
        const Running running;
        call();
    }
    if (queue.depth == 0 && queue.calls != nullptr && queue.calls->empty()) {
        delete queue.calls;
        queue.calls = nullptr;
    }
}

}  // namespace

DeferredCallbacks::Scope::Scope() noexcept { ++queue.depth; }

DeferredCallbacks::Scope::~Scope() {
    // Nearly every scope holds nothing back (a read of one byte, a cached
    // call): leaving it costs a decrement and a test.
    if (--queue.depth != 0 || queue.calls == nullptr) {
        return;
    }
    RunQueue();
}

DeferredCallbacks::HeldLock::HeldLock() noexcept { ++queue.locks; }

DeferredCallbacks::HeldLock::~HeldLock() { --queue.locks; }

void DeferredCallbacks::RunHeldBackIfUnlocked() {
    if (queue.depth == 0 || queue.locks != 0 || IsFull() || queue.calls == nullptr) {
        return;
    }
    const unsigned depth = queue.depth;
    queue.depth = 0;
    RunQueue();
    queue.depth = depth;
}

bool DeferredCallbacks::IsHoldingBack() noexcept { return queue.depth != 0 || IsFull(); }

void DeferredCallbacks::Run(std::function<void()> call) {
    if (queue.depth != 0 || IsFull()) {
        try {
            if (queue.calls == nullptr) {
                queue.calls = new Calls();
            }
            queue.calls->push_back(std::move(call));
            return;
        } catch (const std::bad_alloc&) {
            // No room to hold it back: better late locks than a lost call.
        }
    }
    if (call) {
        {
            const Running running;
            call();
        }
        // What it raised too deep to run then.
        if (queue.depth == 0 && queue.calls != nullptr) {
            RunQueue();
        }
    }
}

}  // namespace Corvelin::MotionControl::Threading
