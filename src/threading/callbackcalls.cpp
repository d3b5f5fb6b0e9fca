#include "threading/callbackcalls.h"

#include <condition_variable>
#include <mutex>

namespace Corvelin::MotionControl::Threading {

// A thread blocked in a wait of `calls`: for calls of `key` or of any key.
// Lives on the waiting thread's stack while it waits.
struct CallbackCalls::Waiter {
    const CallbackCalls* calls = nullptr;
    bool anyKey = false;
    Key key = 0;
    std::thread::id thread;
    Waiter* previous = nullptr;
    Waiter* next = nullptr;
    // For a search through the waits: the search that last reached this
    // waiter, and the next waiter that search has still to look from.
    std::uint64_t search = 0;
    Waiter* pending = nullptr;

    bool WaitsFor(const Call& call) const { return call.thread_ != thread && (anyKey || call.key_ == key); }
};

// Every instance's calls under way and every thread's wait, under one lock,
// as a ring may pass through several instances. Never destroyed: a callback
// may still end on a thread of the application after static destruction.
class CallbackCalls::Waits {
public:
    static Waits& Get() {
        static auto* const waits = new Waits();
        return *waits;
    }

    std::mutex mutex;
    // Signalled, while anyone waits, when a call ends or a wait begins (a
    // wait that begins may close a ring).
    std::condition_variable changed;

    bool AnyWaiting() const { return waiters_ != nullptr; }

    void Add(Waiter& waiter) {
        waiter.next = waiters_;
        if (waiters_ != nullptr) {
            waiters_->previous = &waiter;
        }
        waiters_ = &waiter;
    }

    void Remove(Waiter& waiter) {
        (waiter.previous != nullptr ? waiter.previous->next : waiters_) = waiter.next;
        if (waiter.next != nullptr) {
            waiter.next->previous = waiter.previous;
        }
    }

    // Whether a call that `waiter` waits for is under way on a thread that
    // is not, through its wait, waiting for the waiter's thread.
    bool Blocked(const Waiter& waiter) {
        for (const Call* call = waiter.calls->underWay_; call != nullptr; call = call->next_) {
            if (waiter.WaitsFor(*call) && !Reaches(call->thread_, waiter.thread)) {
                return true;
            }
        }
        return false;
    }

private:
    // Whether `from` is `to`, or waits for a call on a thread that reaches
    // `to` in turn. Marks each waiter once per search, on the waiters
    // themselves, so that nothing is allocated.
    bool Reaches(std::thread::id from, std::thread::id to) {
        const std::uint64_t search = ++searches_;
        Waiter* pending = nullptr;
        const auto reach = [&](std::thread::id thread) {
            if (thread == to) {
                return true;
            }
            Waiter* const waiter = WaiterOf(thread);
            if (waiter != nullptr && waiter->search != search) {
                waiter->search = search;
                waiter->pending = pending;
                pending = waiter;
            }
            return false;
        };
        if (reach(from)) {
            return true;
        }
        while (pending != nullptr) {
            const Waiter* const waiter = pending;
            pending = waiter->pending;
            for (const Call* call = waiter->calls->underWay_; call != nullptr; call = call->next_) {
                if (waiter->WaitsFor(*call) && reach(call->thread_)) {
                    return true;
                }
            }
        }
        return false;
    }

    Waiter* WaiterOf(std::thread::id thread) const {
        for (Waiter* waiter = waiters_; waiter != nullptr; waiter = waiter->next) {
            if (waiter->thread == thread) {
                return waiter;
            }
        }
        return nullptr;
    }

    Waiter* waiters_ = nullptr;
    std::uint64_t searches_ = 0;
};

CallbackCalls::Call::Call(CallbackCalls& calls, Key key)
    : calls_(calls), key_(key), thread_(std::this_thread::get_id()) {
    Waits& waits = Waits::Get();
    std::lock_guard lock(waits.mutex);
    next_ = calls_.underWay_;
    if (next_ != nullptr) {
        next_->previous_ = this;
    }
    calls_.underWay_ = this;
}

CallbackCalls::Call::~Call() {
    Waits& waits = Waits::Get();
    bool anyWaiting = false;
    {
        std::lock_guard lock(waits.mutex);
        (previous_ != nullptr ? previous_->next_ : calls_.underWay_) = next_;
        if (next_ != nullptr) {
            next_->previous_ = previous_;
        }
        anyWaiting = waits.AnyWaiting();
    }
    if (anyWaiting) {
        waits.changed.notify_all();
    }
}

void CallbackCalls::WaitUntilNotCalled(Key key) { Wait(false, key, std::nullopt); }

bool CallbackCalls::WaitUntilNotCalledFor(Key key, std::chrono::milliseconds limit) {
    return Wait(false, key, std::chrono::steady_clock::now() + limit);
}

void CallbackCalls::WaitUntilNoneCalled() { Wait(true, 0, std::nullopt); }

bool CallbackCalls::Wait(bool anyKey, Key key, std::optional<std::chrono::steady_clock::time_point> deadline) {
    Waits& waits = Waits::Get();
    Waiter waiter;
    waiter.calls = this;
    waiter.anyKey = anyKey;
    waiter.key = key;
    waiter.thread = std::this_thread::get_id();
    std::unique_lock lock(waits.mutex);
    if (!waits.Blocked(waiter)) {
        return true;
    }
    const bool othersWaiting = waits.AnyWaiting();
    waits.Add(waiter);
    if (othersWaiting) {
        waits.changed.notify_all();
    }
    const auto unblocked = [&] { return !waits.Blocked(waiter); };
    bool ended = true;
    if (deadline) {
        ended = waits.changed.wait_until(lock, *deadline, unblocked);
    } else {
        waits.changed.wait(lock, unblocked);
    }
    waits.Remove(waiter);
    return ended;
}

}  // namespace Corvelin::MotionControl::Threading
