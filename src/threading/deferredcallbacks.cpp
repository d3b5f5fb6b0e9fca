#include "threading/deferredcallbacks.h"

#include <list>
#include <new>
#include <utility>

namespace Corvelin::MotionControl::Threading {

namespace {

struct ThreadQueue {
    unsigned depth = 0;
    // A list, not a deque: making the queue must not allocate, since the
    // first Scope on a thread makes it in a noexcept constructor.
    std::list<std::function<void()>> calls;
};

ThreadQueue& Queue() {
    thread_local ThreadQueue queue;
    return queue;
}

}  // namespace

DeferredCallbacks::Scope::Scope() noexcept { ++Queue().depth; }

DeferredCallbacks::Scope::~Scope() {
    auto& queue = Queue();
    if (--queue.depth != 0) {
        return;
    }
    while (queue.depth == 0 && !queue.calls.empty()) {
        std::function<void()> call = std::move(queue.calls.front());
        queue.calls.pop_front();
        call();
    }
}

void DeferredCallbacks::Run(std::function<void()> call) {
    auto& queue = Queue();
    if (queue.depth != 0) {
        try {
            queue.calls.push_back(std::move(call));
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
