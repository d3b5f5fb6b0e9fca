#include "threading/deferredcallbacks.h"

#include <memory>
#include <new>
#include <utility>

#include "threading/callbackdelivery.h"

namespace Corvelin::MotionControl::Threading {

namespace {

using Calls = CallbackDelivery::Calls;

// Trivially destructible on purpose: a thread's storage is torn down before
// the library's own statics when a process exits without shutting down, and
// the teardown may still open scopes. The queue exists only while a scope
// holds calls back, and is freed when the outermost scope has run them.
struct ThreadQueue {
    unsigned depth = 0;
    unsigned locks = 0;
    // Held-back calls running on this thread, one inside another's call.
    unsigned running = 0;
    // Hand-overs open on this thread (their mark is the innermost).
    unsigned handOvers = 0;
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

// Hands the queue, in order, to the delivery of a thread that never runs
// application code; what it cannot take runs here, late rather than lost.
void HandQueueTo(CallbackDelivery& delivery) {
    // Taken out first: the hand-over may log a Warning, whose callbacks this
    // thread then queues and hands over afresh.
    Calls* left = std::exchange(queue.calls, nullptr);
    if (left->empty() || delivery.Hand(*left)) {
        delete left;
        return;
    }
    while (!left->empty()) {
        const Running running;
        left->RunFront();
    }
    delete left;
}

// Runs the queue with no scope open, one call at a time, in order; a call
// that a call raised too deep waits in the queue until that call returns.
void RunQueue() {
    if (IsFull()) {
        return;
    }
    if (CallbackDelivery* delivery = CallbackDelivery::OfThisThread()) {
        HandQueueTo(*delivery);
        return;
    }
    while (queue.depth == 0 && queue.calls != nullptr && !queue.calls->empty()) {
        const Running running;
        queue.calls->RunFront();
    }
    if (queue.depth == 0 && queue.calls != nullptr && queue.calls->empty()) {
        delete queue.calls;
        queue.calls = nullptr;
    }
}

// Inside a hand-over: hands what it holds so far to `marked`, the delivery
// it is marked with, now. What the delivery does not take stays, and runs
// where the hand-over ends.
void HandHeldBackTo(CallbackDelivery& marked) {
    Calls* raised = std::exchange(queue.calls, nullptr);
    (void)marked.Hand(*raised);
    std::unique_ptr<Calls> later(std::exchange(queue.calls, raised));
    if (later != nullptr) {
        try {
            later->MoveAllTo(*raised);
        } catch (const std::bad_alloc&) {
            // Run now, as calls that cannot be held back.
            while (!later->empty()) {
                later->RunFront();
            }
        }
    }
}

}  // namespace

Calls* DeferredCallbacks::QueueToHoldBackIn() {
    if (queue.depth == 0 && !IsFull() && CallbackDelivery::OfThisThread() == nullptr) {
        return nullptr;
    }
    try {
        if (queue.calls == nullptr) {
            queue.calls = new Calls();
        }
    } catch (const std::bad_alloc&) {
        // No room to hold it back: better late locks than a lost call.
        return nullptr;
    }
    return queue.calls;
}

void DeferredCallbacks::HeldBack() {
    if (queue.depth == 0 && CallbackDelivery::OfThisThread() != nullptr) {
        // Outside any scope: handed over at once.
        RunQueue();
    }
}

void DeferredCallbacks::RanNow() {
    // What it raised too deep to run then.
    if (queue.depth == 0 && queue.calls != nullptr) {
        RunQueue();
    }
}

DeferredCallbacks::RunningNow::RunningNow() noexcept { ++queue.running; }

DeferredCallbacks::RunningNow::~RunningNow() { --queue.running; }

DeferredCallbacks::Scope::Scope() noexcept { ++queue.depth; }

DeferredCallbacks::Scope::~Scope() {
    // Nearly every scope holds nothing back (a read of one byte, a cached
    // call): leaving it costs a decrement and a test.
    if (--queue.depth != 0 || queue.calls == nullptr) {
        return;
    }
    RunQueue();
}

DeferredCallbacks::HandOver::HandOver(CallbackDelivery& delivery) noexcept
    : delivery_(CallbackDelivery::OfThisThread() == &delivery ? nullptr : &delivery) {
    if (delivery_ == nullptr) {
        return;
    }
    // A queue of its own, held back as in a scope, and the mark that tells
    // where it goes.
    savedDepth_ = std::exchange(queue.depth, 1U);
    savedCalls_ = std::exchange(queue.calls, nullptr);
    mark_.emplace(delivery);
    ++queue.handOvers;
}

DeferredCallbacks::HandOver::~HandOver() {
    if (delivery_ == nullptr) {
        // Inside another hand-over to the delivery: what it holds, this
        // one's calls with it, goes now, not at that one's end, so that
        // nothing the delivery's own threads hand meanwhile (the opening
        // that follows an error, the next connection's statuses) comes
        // first.
        if (queue.handOvers != 0 && queue.calls != nullptr && !queue.calls->empty()) {
            HandHeldBackTo(*CallbackDelivery::OfThisThread());
        }
        return;
    }
    --queue.handOvers;
    // Handed over while still marked, as a marked thread hands its own: what
    // the hand-over raises itself (its Warning's callbacks) follows.
    Calls left;
    while (queue.calls != nullptr) {
        Calls* raised = std::exchange(queue.calls, nullptr);
        if (!raised->empty() && !delivery_->Hand(*raised)) {
            try {
                raised->MoveAllTo(left);
            } catch (const std::bad_alloc&) {
                // Not even room to keep them for later: lost, as a call
                // that cannot be made at all.
            }
        }
        delete raised;
    }
    mark_.reset();
    queue.depth = savedDepth_;
    queue.calls = savedCalls_;
    // Stopped: what it did not take runs as this thread's own.
    while (!left.empty()) {
        RunFront(left);
    }
}

DeferredCallbacks::StreamScope::StreamScope(CallbackDelivery& delivery, bool read) noexcept {
    // A callback's own calls: what the stream raises for them follows on
    // the stream's thread, so a callback feeding itself never holds up the
    // thread that ran it.
    const CallbackDelivery* const marked = CallbackDelivery::OfThisThread();
    if (queue.running != 0 || (read && marked != nullptr && marked != &delivery)) {
        handOver_.emplace(delivery);
    } else {
        scope_.emplace();
    }
}

DeferredCallbacks::HeldLock::HeldLock() noexcept { ++queue.locks; }

DeferredCallbacks::HeldLock::~HeldLock() { --queue.locks; }

void DeferredCallbacks::RunHeldBackIfUnlocked() {
    if (queue.depth == 0 || queue.locks != 0 || queue.calls == nullptr) {
        return;
    }
    CallbackDelivery* const marked = CallbackDelivery::OfThisThread();
    if (marked != nullptr && queue.handOvers != 0) {
        // A call a callback makes: what it raised so far (the packet it
        // sent) goes to the delivery before the call waits, not once its
        // wait is over.
        HandHeldBackTo(*marked);
        return;
    }
    // A marked thread waits for no callback: it hands its calls over where
    // its outermost scope closes, in one go.
    if (IsFull() || marked != nullptr) {
        return;
    }
    const unsigned depth = queue.depth;
    queue.depth = 0;
    RunQueue();
    queue.depth = depth;
}

bool DeferredCallbacks::IsHoldingBack() noexcept {
    return queue.depth != 0 || IsFull() || CallbackDelivery::OfThisThread() != nullptr;
}

void DeferredCallbacks::Run(std::function<void()> call) { Hold(std::move(call), 0, false); }

void DeferredCallbacks::RunFront(Calls& calls) {
    if (Calls* const held = QueueToHoldBackIn()) {
        try {
            calls.MoveFrontTo(*held);
            HeldBack();
            return;
        } catch (const std::bad_alloc&) {
            // Run now, as a call that cannot be held back.
        }
    }
    {
        const RunningNow running;
        calls.RunFront();
    }
    RanNow();
}

}  // namespace Corvelin::MotionControl::Threading
