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
    Calls* calls = nullptr;
};

thread_local ThreadQueue queue;

// Runs the queue with no scope open, so that a callback's own ZORV_ call
// (whose scope takes the rest of the queue along) behaves as at the end of
// the outermost scope.
void RunQueue() {
    while (queue.depth == 0 && queue.calls != nullptr && !queue.calls->empty()) {
        std::function<void()> call = std::move(queue.calls->front());
        queue.calls->pop_front();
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
    if (queue.depth == 0 || queue.locks != 0 || queue.calls == nullptr) {
        return;
    }
    const unsigned depth = queue.depth;
    queue.depth = 0;
    RunQueue();
    queue.depth = depth;
}

bool DeferredCallbacks::IsHoldingBack() noexcept { return queue.depth != 0; }

void DeferredCallbacks::Run(std::function<void()> call) {
    if (queue.depth != 0) {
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
        call();
    }
}

}  // namespace Corvelin::MotionControl::Threading
